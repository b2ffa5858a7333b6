#!/usr/bin/env python3
"""Draws the sealer's icon (a padlock on a sheet of paper) and writes
zubseal.ico with 32x32 and 16x16 images, 32-bit with alpha.

    python3 resources/make_icon.py resources/zubseal.ico
"""
import math
import struct
import sys

SUPERSAMPLE = 4

PAPER = (250, 250, 246)
PAPER_EDGE = (120, 130, 150)
FOLD = (205, 212, 225)
SHACKLE = (110, 118, 130)
BODY = (226, 170, 40)
BODY_EDGE = (150, 100, 10)
KEYHOLE = (60, 40, 10)


def inside_rect(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def shade(x, y):
    """Colour at a point of the 32x32 design, or None outside the shape."""
    # Keyhole: a round hole with a slot below it.
    if math.hypot(x - 16, y - 20.5) < 1.8 or inside_rect(x, y, 15.2, 20.5, 16.8, 24.5):
        return KEYHOLE
    if inside_rect(x, y, 9, 15, 23, 27):
        edge = not inside_rect(x, y, 10, 16, 22, 26)
        return BODY_EDGE if edge else BODY
    r = math.hypot(x - 16, y - 15)
    if y < 15.5 and 3.8 <= r < 6.2:
        return SHACKLE
    if inside_rect(x, y, 9.8, 15, 12.2, 16) or inside_rect(x, y, 19.8, 15, 22.2, 16):
        return SHACKLE
    # Paper whose top-right corner is folded down: above the diagonal from
    # (20, 2) to (27, 9) it is cut away, below it lies the fold.
    if not inside_rect(x, y, 5, 2, 27, 30):
        return None
    dx, dy = x - 20, y - 2
    if dx > 0 and dy < 7:
        if dx > dy:
            return None
        return PAPER_EDGE if dx > dy - 1 or dy > 6 else FOLD
    edge = not inside_rect(x, y, 6, 3, 26, 29)
    return PAPER_EDGE if edge else PAPER


def render(size):
    """Rows of (b, g, r, a) from the bottom up, as icon bitmaps store them."""
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px + (sx + 0.5) / SUPERSAMPLE) * scale
                    y = (py + (sy + 0.5) / SUPERSAMPLE) * scale
                    colour = shade(x, y)
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = SUPERSAMPLE * SUPERSAMPLE
            if acc[3]:
                r, g, b = (acc[i] // acc[3] for i in range(3))
                row.append((b, g, r, 255 * acc[3] // n))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    rows.reverse()
    return rows


def icon_image(size):
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(p) for row in rows for p in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in rows:
        bits = bytearray(mask_stride)
        for i, p in enumerate(row):
            if p[3] == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main(path):
    sizes = (32, 16)
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "zubseal.ico")
