#!/usr/bin/env python3
"""Writes the program's icon: one .ico file with square images of 16 to 256 pixels.

The mark is a white "T" on a rounded square in the product's accent colour, drawn per size so
that small images stay sharp. Each image is stored as PNG, which Windows reads in icons.
"""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
ACCENT = (0x16, 0x77, 0xFF)


def pixel(x, y, n):
    """RGBA of pixel (x, y) of an n × n image."""
    radius = n * 0.18
    cx = min(max(x + 0.5, radius), n - radius)
    cy = min(max(y + 0.5, radius), n - radius)
    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > radius ** 2:
        return (0, 0, 0, 0)
    u, v = (x + 0.5) / n, (y + 0.5) / n
    bar = 0.22 <= v <= 0.36 and 0.2 <= u <= 0.8
    stem = 0.22 <= v <= 0.8 and 0.43 <= u <= 0.57
    return (255, 255, 255, 255) if bar or stem else ACCENT + (255,)


def png(n):
    rows = b"".join(b"\0" + bytes(c for x in range(n) for c in pixel(x, y, n)) for y in range(n))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def main(path):
    images = [png(n) for n in SIZES]
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for n, data in zip(SIZES, images):
        side = n % 256  # 0 stands for 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1])
