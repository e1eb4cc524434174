#!/usr/bin/env python3
"""Draws the program icon: a blue rounded square with a white quill whose
stroke ends in a green check mark. 16, 32 and 48 pixels, 32-bit with alpha.

Usage: make_icon.py OUTPUT.ico [RESOURCE_DIR]

With RESOURCE_DIR it also writes the icon as resource pieces (a group
directory and one image per size with the fixed ids 30001...), so the
program's resource script can embed it under ids that no other compiled
resource script of the program numbers its icon images with.
"""
import math
import struct
import sys

SAMPLES = 4  # supersampling per axis
FIRST_ID = 30001  # resource ids of the icon images


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def rounded_inside(px, py, size, radius):
    # Distance test against a square with rounded corners.
    m = 0.5
    qx = max(m + radius - px, 0, px - (size - m - radius))
    qy = max(m + radius - py, 0, py - (size - m - radius))
    return math.hypot(qx, qy) <= radius


def feather_dist(px, py):
    # The quill: a slanted leaf from upper right to lower left, unit coordinates.
    ax, ay, bx, by = 0.80, 0.14, 0.34, 0.62
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    t = ((px - ax) * dx + (py - ay) * dy) / (length * length)
    if t < 0 or t > 1:
        return 1.0
    across = abs((px - ax) * dy - (py - ay) * dx) / length
    half = 0.11 * math.sin(math.pi * min(1.0, t * 1.15)) + 0.005
    return across - half


def colour_at(u, v):
    """Colour (r, g, b) or None for transparent at unit coordinates."""
    # Check mark drawn by the quill's tip.
    check = min(seg_dist(u, v, 0.16, 0.62, 0.30, 0.80), seg_dist(u, v, 0.30, 0.80, 0.52, 0.50))
    if check < 0.065:
        return (60, 200, 90)
    if feather_dist(u, v) < 0:
        shade = 235 if (u + v) < 0.95 else 210
        return (shade, shade, 255)
    # Quill shaft.
    if seg_dist(u, v, 0.86, 0.08, 0.36, 0.60) < 0.018:
        return (250, 250, 255)
    t = (u + v) / 2
    return (int(40 + 20 * (1 - t)), int(90 + 40 * (1 - t)), int(170 + 50 * (1 - t)))


def render(size):
    radius = size * 0.2
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    if not rounded_inside(px, py, size, radius):
                        continue
                    r, g, b = colour_at(px / size, py / size)
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += 1
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if acc[3]:
                row.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(a * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def dib(size, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    for row in reversed(pixels):  # bottom-up
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(body) + bytes(mask)


def main():
    sizes = (16, 32, 48)
    images = [dib(s, render(s)) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(sys.argv[1], 'wb') as f:
        f.write(out)
    if len(sys.argv) > 2:
        group = struct.pack('<HHH', 0, 1, len(sizes))
        for n, (s, data) in enumerate(zip(sizes, images)):
            group += struct.pack('<BBBBHHIH', s, s, 0, 0, 1, 32, len(data), FIRST_ID + n)
            with open(f'{sys.argv[2]}/icon{s}.bin', 'wb') as f:
                f.write(data)
        with open(f'{sys.argv[2]}/group.bin', 'wb') as f:
            f.write(group)


if __name__ == '__main__':
    main()
