#!/usr/bin/env python3
"""Writes the SkinStream property form of a packed skin: a 4-byte
little-endian length, then the skin image. Used by the build to embed
assets/skin/Quillsum.skin in the program's resources.

Usage: skinstream.py IN.skin OUT.bin
"""
import struct
import sys

if len(sys.argv) != 3:
    sys.stderr.write(__doc__)
    sys.exit(2)
with open(sys.argv[1], "rb") as f:
    image = f.read()
with open(sys.argv[2], "wb") as f:
    f.write(struct.pack("<I", len(image)) + image)
