#!/usr/bin/env python3
"""Draws the four system-menu glyphs (restore, maximize, minimize, close),
16 by 16 each, side by side, as a one-bit BMP: black glyph on white, white
being the mask colour of the image list that loads it.

Usage: menuglyphs.py OUT.bmp
"""
import struct
import sys

W, H = 64, 16
px = [[1] * W for _ in range(H)]  # 1 = white


def rect(x0, y0, x1, y1, top=1):
    for x in range(x0, x1 + 1):
        for t in range(top):
            px[y0 + t][x] = 0
        px[y1][x] = 0
    for y in range(y0, y1 + 1):
        px[y][x0] = 0
        px[y][x1] = 0


# restore: two overlapping windows
rect(6, 3, 12, 8, top=2)
for y in range(6, 13):
    for x in range(3, 10):
        px[y][x] = 1
rect(3, 6, 9, 12, top=2)
# maximize: one window
rect(16 + 3, 3, 16 + 12, 12, top=2)
# minimize: a bar at the bottom
for y in (11, 12):
    for x in range(32 + 4, 32 + 11):
        px[y][x] = 0
# close: a cross two pixels wide
for i in range(8):
    for dx in (0, 1):
        px[4 + i][48 + 4 + i + dx] = 0
        px[4 + i][48 + 11 - i + dx] = 0

row_bytes = ((W + 31) // 32) * 4
rows = []
for y in reversed(range(H)):
    bits = 0
    data = bytearray(row_bytes)
    for x in range(W):
        if px[y][x]:
            data[x // 8] |= 0x80 >> (x % 8)
    rows.append(bytes(data))
pixels = b"".join(rows)
palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
offset = 14 + 40 + len(palette)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
with open(sys.argv[1], "wb") as f:
    f.write(header + info + palette + pixels)
