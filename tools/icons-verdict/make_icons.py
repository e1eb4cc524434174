#!/usr/bin/env python3
"""Draws the verdict icons of the compare pages: a green tick and an orange
cross, 48 x 48, 32-bit with alpha, written as .ico files.

Usage: make_icons.py OUTPUT_DIR   (writes tick.ico and cross.ico)
"""
import math
import struct
import sys

SIZE = 48
SAMPLES = 4  # supersampling per axis, for smooth edges


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def render(glyph, light, dark):
    """glyph: list of segments ((ax, ay), (bx, by)) of the white stroke."""
    c = SIZE / 2
    radius = SIZE / 2 - 1.5
    stroke = 3.4  # half width of the white stroke
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    d = math.hypot(px - c, py - c)
                    if d > radius:
                        continue
                    # Disc lit from the upper left, with a darker rim.
                    t = max(0.0, min(1.0, ((px - c * 0.6) + (py - c * 0.5)) / (SIZE * 1.1) + 0.35))
                    col = [light[i] + (dark[i] - light[i]) * t for i in range(3)]
                    if d > radius - 2.0:
                        col = [v * 0.78 for v in col]
                    g = min(seg_dist(px, py, *a, *b) for a, b in glyph)
                    if g < stroke:
                        col = [255.0, 255.0, 255.0]
                    elif g < stroke + 1.2:  # soft shadow edge around the stroke
                        col = [v * 0.85 for v in col]
                    for i in range(3):
                        acc[i] += col[i]
                    acc[3] += 1
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) +
                           (int(round(255 * acc[3] / n)),))
        rows.append(row)
    return rows


def ico_bytes(rows):
    # BITMAPINFOHEADER (height doubled for the mask), BGRA bottom-up, then
    # the 1-bit AND mask (rows padded to 32 bits).
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_row = ((SIZE + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    image = header + pixels + mask
    icondir = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '.'
    s = SIZE / 48.0
    tick = [((13 * s, 25 * s), (21 * s, 33 * s)), ((21 * s, 33 * s), (35 * s, 15 * s))]
    cross = [((16 * s, 16 * s), (32 * s, 32 * s)), ((32 * s, 16 * s), (16 * s, 32 * s))]
    green = ((84, 186, 72), (24, 110, 34))
    orange = ((255, 170, 60), (214, 96, 12))
    for name, glyph, (light, dark) in (('tick', tick, green), ('cross', cross, orange)):
        with open(f'{out}/{name}.ico', 'wb') as f:
            f.write(ico_bytes(render(glyph, light, dark)))


if __name__ == '__main__':
    main()
