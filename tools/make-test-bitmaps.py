#!/usr/bin/env python3
"""Writes the bitmap resources of the Windows tests (tests/win/res/*.bmp): 24-bit, bottom-up."""
import os
import struct


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    row_size = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (row_size - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + header + rows)


def anchor(x, y):
    # Quadrants of colours that a 16-bit screen shows unchanged, black diagonals and a white top-right corner.
    if (x, y) == (15, 0):
        return (255, 255, 255)
    if x == y or x == y + 4:
        return (0, 0, 0)
    if y < 6:
        return (255, 0, 0) if x < 8 else (0, 255, 0)
    return (0, 0, 255) if x < 8 else (255, 255, 0)


here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "win", "res")
write_bmp(os.path.join(here, "anchor.bmp"), 16, 12, anchor)
