#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the program's pictures as the program reads them at start: palette and indices.

The build runs this on every PNG of the resources. A picture's stored form is a 12-byte
header ("TPIX", then width, height, palette length and a zero, each 16 bits little-endian),
the palette as 32-bit ARGB values little-endian (alpha from the PNG's tRNS, else opaque),
then one palette index a pixel, row by row. Reading that form is a copy, where Qt's PNG
reader inflates, checksums and filters every row; the resource compiler compresses it as
it compresses any other file.

Only the 8-bit palette PNGs of unfiltered rows that tools/art/make_art.py writes are taken;
anything else stops the build with the reason.

Usage: python3 tools/art/pixels.py INPUT.png OUTPUT [INPUT.png OUTPUT ...]
"""

import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunks(data, name):
    if not data.startswith(SIGNATURE):
        sys.exit(f"{name}: not a PNG file")
    at = len(SIGNATURE)
    while at + 12 <= len(data):
        (length,) = struct.unpack_from(">I", data, at)
        tag = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            sys.exit(f"{name}: the {tag!r} chunk is cut short")
        yield tag, body
        at += 12 + length


def rows_of(raw, width, height, name):
    """The rows of an 8-bit, one-byte-a-pixel image, each stored with the filter "none", as
    make_art.py writes them (a PNG re-encoded by an optimizer stops the build here)."""
    stride = width + 1
    if len(raw) != stride * height:
        sys.exit(f"{name}: {len(raw)} bytes of pixel data, not {stride * height}")
    rows = []
    for y in range(height):
        if raw[y * stride] != 0:
            sys.exit(f"{name}: row {y} is filtered; only unfiltered rows are read")
        rows.append(raw[y * stride + 1:(y + 1) * stride])
    return rows


def stored_form(data, name):
    header = palette = None
    alpha = b""
    compressed = bytearray()
    for tag, body in chunks(data, name):
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"PLTE":
            palette = body
        elif tag == b"tRNS":
            alpha = body
        elif tag == b"IDAT":
            compressed += body
    if header is None or palette is None:
        sys.exit(f"{name}: no header or no palette")
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 3, 0):
        sys.exit(f"{name}: not an 8-bit, uninterlaced palette PNG")
    if len(palette) % 3 or not 0 < len(palette) // 3 <= 256 or len(alpha) > len(palette) // 3:
        sys.exit(f"{name}: the palette is malformed")
    colours = len(palette) // 3
    rows = rows_of(zlib.decompress(bytes(compressed)), width, height, name)
    if any(index >= colours for row in rows for index in row):
        sys.exit(f"{name}: a pixel names no colour of the palette")
    out = bytearray(b"TPIX" + struct.pack("<HHHH", width, height, colours, 0))
    for i in range(colours):
        r, g, b = palette[3 * i:3 * i + 3]
        a = alpha[i] if i < len(alpha) else 255
        out += struct.pack("<I", (a << 24) | (r << 16) | (g << 8) | b)
    for row in rows:
        out += row
    return bytes(out)


def main(arguments):
    if not arguments or len(arguments) % 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    for source, target in zip(arguments[::2], arguments[1::2]):
        with open(source, "rb") as f:
            form = stored_form(f.read(), source)
        os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
        with open(target, "wb") as f:
            f.write(form)


if __name__ == "__main__":
    main(sys.argv[1:])
