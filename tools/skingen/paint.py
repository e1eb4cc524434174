"""Small raster toolkit for the skin generator: pictures with a transparent
key, supersampled shapes and a 24-bit BMP writer. Pure integer output from
float maths, so every run on every machine writes the same bytes."""
import math
import struct

KEY = (255, 0, 255)  # magenta, transparent in every skin picture
SS = 4  # supersamples per axis for anti-aliased edges


def mix(a, b, t):
    """a weighted by (1 - t), b by t, rounded per channel."""
    return tuple(int(math.floor(a[i] + (b[i] - a[i]) * t + 0.5)) for i in range(3))


def lerp_list(colours, t):
    """Piecewise-linear colour ramp through `colours` at 0 <= t <= 1."""
    if t <= 0:
        return colours[0]
    if t >= 1:
        return colours[-1]
    pos = t * (len(colours) - 1)
    i = int(pos)
    return mix(colours[i], colours[i + 1], pos - i)


class Picture:
    """Pixels are (r, g, b) tuples; None is the transparent key colour."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def get(self, x, y):
        return self.px[y][x]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(y0, 0), min(y1, self.h)):
            for x in range(max(x0, 0), min(x1, self.w)):
                self.px[y][x] = c

    def vgradient(self, x0, y0, x1, y1, stops):
        n = y1 - y0
        for y in range(y0, y1):
            c = lerp_list(stops, (y - y0) / (n - 1) if n > 1 else 0)
            self.rect(x0, y, x1, y + 1, c)

    def hgradient(self, x0, y0, x1, y1, stops):
        n = x1 - x0
        for x in range(x0, x1):
            c = lerp_list(stops, (x - x0) / (n - 1) if n > 1 else 0)
            self.rect(x, y0, x + 1, y1, c)

    def shape(self, inside, colour, under=None, solid=False):
        """Paints the region where inside(px, py) holds (pixel units, pixel
        (x, y) spans x..x+1). Edges are blended by coverage with what is
        there; over a transparent pixel the blend is made with `under`
        (the colour the picture will be drawn on), and a pixel left
        uncovered stays transparent. `colour` may be a function of (x, y).
        With `solid`, a pixel is either painted (centre inside) or not:
        for shapes whose outline becomes a window region."""
        for y in range(self.h):
            for x in range(self.w):
                c = colour(x, y) if callable(colour) else colour
                if solid:
                    if inside(x + 0.5, y + 0.5):
                        self.px[y][x] = c
                    continue
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits == 0:
                    continue
                t = hits / (SS * SS)
                old = self.px[y][x]
                if old is None:
                    old = under if under is not None else c
                self.px[y][x] = mix(old, c, t)

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                self.set(dx + x, dy + y, src.px[y][x])

    def copy(self):
        p = Picture(self.w, self.h)
        p.px = [row[:] for row in self.px]
        return p

    def flipped(self):
        p = self.copy()
        p.px.reverse()
        return p

    def mirrored(self):
        p = self.copy()
        for row in p.px:
            row.reverse()
        return p

    def transposed(self):
        p = Picture(self.h, self.w)
        for y in range(self.h):
            for x in range(self.w):
                p.px[x][y] = self.px[y][x]
        return p


def hstack(frames):
    w = sum(f.w for f in frames)
    out = Picture(w, frames[0].h)
    x = 0
    for f in frames:
        assert f.h == out.h
        out.blit(f, x, 0)
        x += f.w
    return out


def vstack(frames):
    out = Picture(frames[0].w, sum(f.h for f in frames))
    y = 0
    for f in frames:
        assert f.w == out.w
        out.blit(f, 0, y)
        y += f.h
    return out


def bmp24(pic):
    """A complete bottom-up 24-bit Windows bitmap file."""
    stride = (pic.w * 3 + 3) & ~3
    body = bytearray()
    for y in range(pic.h - 1, -1, -1):
        row = bytearray()
        for x in range(pic.w):
            r, g, b = pic.px[y][x] or KEY
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        body += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, pic.w, pic.h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


# Shape predicates, in pixel units.

def rounded_rect(x0, y0, x1, y1, r):
    def inside(px, py):
        if px < x0 or px > x1 or py < y0 or py > y1:
            return False
        cx = min(max(px, x0 + r), x1 - r)
        cy = min(max(py, y0 + r), y1 - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside


def rounded_top_rect(x0, y0, x1, y1, r):
    def inside(px, py):
        if px < x0 or px > x1 or py < y0 or py > y1:
            return False
        if py >= y0 + r:
            return True
        cx = min(max(px, x0 + r), x1 - r)
        return (px - cx) ** 2 + (py - (y0 + r)) ** 2 <= r * r
    return inside


def ring(inner, outer):
    return lambda px, py: outer(px, py) and not inner(px, py)


def circle(cx, cy, r):
    return lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def polyline(points, half_width):
    """Thick line through the points with round joins and caps."""
    segs = list(zip(points, points[1:]))

    def inside(px, py):
        for (ax, ay), (bx, by) in segs:
            dx, dy = bx - ax, by - ay
            ll = dx * dx + dy * dy
            t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
            if math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= half_width:
                return True
        return False
    return inside


def polygon(points):
    """Even-odd fill of a closed polygon."""
    def inside(px, py):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > py) != (by > py):
                x = ax + (py - ay) * (bx - ax) / (by - ay)
                if px < x:
                    hit = not hit
        return hit
    return inside


def union(*preds):
    return lambda px, py: any(p(px, py) for p in preds)


def box(x0, y0, x1, y1):
    return lambda px, py: x0 <= px <= x1 and y0 <= py <= y1


def luminance(c):
    def chan(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (chan(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


# The dark palette's turn of a light colour: lightness turned over in the
# Oklab space (hue and most of the chroma kept), so what was light on dark
# becomes dark on light with the same order of contrasts.
DARK_FLOOR, DARK_SPAN, DARK_CHROMA = 0.236, 0.859, 0.9


def _to_linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def _from_linear(v):
    v = min(max(v, 0.0), 1.0)
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(math.floor(s * 255 + 0.5))


def darkened(c):
    r, g, b = (_to_linear(v) for v in c)
    l_ = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m_ = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s_ = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    L = 0.2104542553 * l_ + 0.7936177850 * m_ - 0.0040720468 * s_
    A = 1.9779984951 * l_ - 2.4285922050 * m_ + 0.4505937099 * s_
    B = 0.0259040371 * l_ + 0.7827717662 * m_ - 0.8086757660 * s_
    L = min(DARK_FLOOR + DARK_SPAN * (1.0 - L), 1.0)
    A, B = A * DARK_CHROMA, B * DARK_CHROMA
    l_ = L + 0.3963377774 * A + 0.2158037573 * B
    m_ = L - 0.1055613458 * A - 0.0638541728 * B
    s_ = L - 0.0894841775 * A - 1.2914855480 * B
    l, m, s = l_ ** 3, m_ ** 3, s_ ** 3
    out = (_from_linear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
           _from_linear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
           _from_linear(-0.0041960863 * l - 0.7034186147 * m + 1.7076949153 * s))
    return (254, 0, 255) if out == KEY else out  # never the key colour by chance
