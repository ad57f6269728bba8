#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's pictures into resources/.

Plain standard library on purpose: the pictures are rebuilt byte for byte on any machine
with Python 3, and nothing needs installing. Every picture uses only the classic
16-colour palette, which keeps the whole game in one flat, crisp look.

Usage: python3 tools/art/make_art.py [output-folder]   (default: resources/ of the repo)
"""

import os
import struct
import sys
import zlib

# The classic 16-colour palette.
BLACK = (0, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)
NAVY = (0, 0, 128)
PURPLE = (128, 0, 128)
TEAL = (0, 128, 128)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
RED = (255, 0, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)
FUCHSIA = (255, 0, 255)
AQUA = (0, 255, 255)
WHITE = (255, 255, 255)
PALETTE = {BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW,
           BLUE, FUCHSIA, AQUA, WHITE}

CLEAR = None  # a transparent pixel

TILE = 60
ROAD_LO, ROAD_HI = 20, 39  # road band across a tile, inclusive

# Road openings of tile types 1..12 (resource 100 + type).
OPENINGS = {
    1: "UR", 2: "UL", 3: "LD", 4: "RD", 5: "LR", 6: "UD",
    7: "UDL", 8: "UDR", 9: "ULR", 10: "DLR", 11: "UDLR", 12: "",
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Fills x0..x1, y0..y1 inclusive."""
        for y in range(max(y0, 0), min(y1, self.h - 1) + 1):
            row = self.px[y]
            for x in range(max(x0, 0), min(x1, self.w - 1) + 1):
                row[x] = c

    def ellipse(self, cx, cy, rx, ry, c):
        """Fills the pixels whose centres lie inside the ellipse (centre may be fractional)."""
        for y in range(self.h):
            for x in range(self.w):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.px[y][x] = c

    def bitmap(self, x0, y0, rows, c):
        for dy, line in enumerate(rows):
            for dx, ch in enumerate(line):
                if ch == "#":
                    self.set(x0 + dx, y0 + dy, c)

    def check_palette(self):
        for row in self.px:
            for c in row:
                assert c is CLEAR or c in PALETTE, c


def png_chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(canvas, alpha):
    """Encodes a canvas as an 8-bit RGB or RGBA PNG with no time stamp, so output is stable."""
    canvas.check_palette()
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)  # filter: none
        for c in row:
            if alpha:
                raw.extend((0, 0, 0, 0) if c is CLEAR else (*c, 255))
            else:
                assert c is not CLEAR
                raw.extend(c)

    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def indexed_png_bytes(canvas):
    """Encodes a canvas as a PNG of palette indices, a byte a pixel, no time stamp.

    The program decodes its pictures at every start: an index is a quarter of the data of an
    RGBA pixel to inflate and checksum, a whole byte needs no unpacking, and Qt reads it
    straight into an indexed image whose conversion for the screen gives the very pixels the
    RGB form gave.
    A transparent pixel is the palette's last entry, the only one with an alpha of 0.
    """
    canvas.check_palette()
    colours = [c for c in sorted(PALETTE) if any(c in row for row in canvas.px)]
    clear = any(CLEAR in row for row in canvas.px)
    entries = colours + ([CLEAR] if clear else [])
    index = {c: i for i, c in enumerate(entries)}
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)  # filter: none
        raw.extend(index[c] for c in row)
    header = struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 3, 0, 0, 0)
    plte = b"".join(bytes((0, 0, 0) if c is CLEAR else c) for c in entries)
    chunks = png_chunk(b"IHDR", header) + png_chunk(b"PLTE", plte)
    if clear:
        chunks += png_chunk(b"tRNS", bytes([255] * len(colours) + [0]))
    return (b"\x89PNG\r\n\x1a\n" + chunks
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def ico_bytes(pngs):
    """A Windows icon whose entries are PNG images (size, png) - readable since Windows Vista."""
    out = struct.pack("<HHH", 0, 1, len(pngs))
    offset = 6 + 16 * len(pngs)
    for size, data in pngs:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in pngs:
        out += data
    return out


# ---------------------------------------------------------------- tiles

def draw_tile(kind):
    c = Canvas(TILE, TILE, LIME)
    c.rect(0, 0, TILE - 1, 0, GREEN)
    c.rect(0, TILE - 1, TILE - 1, TILE - 1, GREEN)
    c.rect(0, 0, 0, TILE - 1, GREEN)
    c.rect(TILE - 1, 0, TILE - 1, TILE - 1, GREEN)
    opens = OPENINGS[kind]
    if not opens:
        draw_tufts(c)
        return c
    c.rect(ROAD_LO, ROAD_LO, ROAD_HI, ROAD_HI, MAROON)
    if "U" in opens:
        c.rect(ROAD_LO, 0, ROAD_HI, ROAD_LO - 1, MAROON)
    if "D" in opens:
        c.rect(ROAD_LO, ROAD_HI + 1, ROAD_HI, TILE - 1, MAROON)
    if "L" in opens:
        c.rect(0, ROAD_LO, ROAD_LO - 1, ROAD_HI, MAROON)
    if "R" in opens:
        c.rect(ROAD_HI + 1, ROAD_LO, TILE - 1, ROAD_HI, MAROON)
    return c


TUFT = [
    "#...#...#",
    "#..#.#..#",
    ".#.#.#.#.",
    ".##...##.",
    "..#####..",
]
SMALL_TUFT = [
    "#.#.#",
    ".###.",
]


def draw_tufts(c):
    # Placed by hand, scattered so that neighbouring grass tiles do not form a visible grid.
    for x, y in ((8, 9), (37, 6), (22, 27), (6, 42), (42, 40)):
        c.bitmap(x, y, TUFT, GREEN)
    for x, y in ((29, 14), (49, 24), (15, 23), (28, 49), (51, 51), (12, 53)):
        c.bitmap(x, y, SMALL_TUFT, GREEN)


# ---------------------------------------------------------------- background

# ゴール as 15 x 16 pixel glyphs, strokes two pixels wide so that they read at a glance.
GLYPH_GO = [
    "...........#..#",
    "..........#..#.",
    "..........#..#.",
    "...............",
    "#########......",
    "##########.....",
    "........##.....",
    "........##.....",
    "........##.....",
    "........##.....",
    "........##.....",
    "........##.....",
    "........##.....",
    "##########.....",
    "#########......",
    "...............",
]
GLYPH_BAR = [
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".#############.",
    ".#############.",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
]
GLYPH_RU = [
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##....",
    "...##....##..##",
    "..###....##.###",
    "..##.....#####.",
    ".###.....####..",
    "###......###...",
    "##.......##....",
    "...............",
]

# GOAL for the English screens, as 11 x 16 pixel capitals of the same two-pixel strokes.
GLYPH_G = [
    "...........",
    "...........",
    "..######...",
    ".########..",
    "###....###.",
    "##.........",
    "##.........",
    "##...#####.",
    "##...#####.",
    "##......##.",
    "###....###.",
    ".#########.",
    "..######.#.",
    "...........",
    "...........",
    "...........",
]
GLYPH_O = [
    "...........",
    "...........",
    "..######...",
    ".########..",
    "###....###.",
    "##......##.",
    "##......##.",
    "##......##.",
    "##......##.",
    "##......##.",
    "###....###.",
    ".########..",
    "..######...",
    "...........",
    "...........",
    "...........",
]
GLYPH_A = [
    "...........",
    "...........",
    "....##.....",
    "...####....",
    "...####....",
    "..##..##...",
    "..##..##...",
    ".##....##..",
    ".########..",
    ".########..",
    "##......##.",
    "##......##.",
    "##......##.",
    "...........",
    "...........",
    "...........",
]
GLYPH_L = [
    "...........",
    "...........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "##.........",
    "#########..",
    "#########..",
    "...........",
    "...........",
    "...........",
]

EXIT_ARROW = (264, 224, 276, 243)  # inclusive box
GOAL_TAG = (277, 224, 334, 245)


def draw_background(english=False):
    """The board's surround with the exit arrow and its tag: ゴール, or GOAL for English."""
    c = Canvas(372, 288, GREY)
    c.rect(24, 24, 263, 263, BLUE)
    for x, y in ((24, 24), (263, 24), (24, 263), (263, 263)):
        c.set(x, y, GREY)

    # Arrowhead: continues the road band of cell 15 and narrows to a point.
    x0, y0, x1, y1 = EXIT_ARROW
    cols = x1 - x0 + 1
    half = (y1 - y0 + 1) / 2.0
    mid = (y0 + y1 + 1) / 2.0
    for i in range(cols):
        reach = half * (cols - i) / cols
        for y in range(y0, y1 + 1):
            if abs(y + 0.5 - mid) <= reach:
                c.set(x0 + i, y, MAROON)

    # Tag with corners rounded by a radius of 3 pixels.
    x0, y0, x1, y1 = GOAL_TAG
    c.rect(x0, y0, x1, y1, YELLOW)
    cut = [3, 1, 1]  # pixels left grey at each of the first three rows in every corner
    for row, n in enumerate(cut):
        for k in range(n):
            c.set(x0 + k, y0 + row, GREY)
            c.set(x1 - k, y0 + row, GREY)
            c.set(x0 + k, y1 - row, GREY)
            c.set(x1 - k, y1 - row, GREY)
    c.set(x0, y0 + 1, GREY)
    c.set(x1, y0 + 1, GREY)
    c.set(x0, y1 - 1, GREY)
    c.set(x1, y1 - 1, GREY)
    glyphs = (GLYPH_G, GLYPH_O, GLYPH_A, GLYPH_L) if english else (GLYPH_GO, GLYPH_BAR, GLYPH_RU)
    gw, gap = len(glyphs[0][0]), 2
    text_w = len(glyphs) * gw + (len(glyphs) - 1) * gap
    tx = x0 + (x1 - x0 + 1 - text_w) // 2
    ty = y0 + (y1 - y0 + 1 - len(glyphs[0])) // 2 + 1
    for i, glyph in enumerate(glyphs):
        c.bitmap(tx + i * (gw + gap), ty, glyph, RED)
    return c


# ---------------------------------------------------------------- character

# k black, y yellow, w white, r red, b blue, a aqua, . transparent
CHARACTER = [
    "................................",
    "...........kkkkkkkkk............",
    ".........kkkkkkkkkkkkk..........",
    "........kkkkkkkkkkkkkkk.........",
    ".......kkkkkkkkkkkkkkkkk........",
    "......kkkkkkkkkkkkkkkkkkk.......",
    "......kkkkkkkkkkkkkkkkkkk.......",
    ".....kkkkkkkkkkkkkkkkkkkkk......",
    ".....kkkkkkkkkkkkkyyyykkkk......",
    ".....kkkkkkkkkyyyyyyyyyykk......",
    ".....kkyyyyyyyyyyyyyyyyykk......",
    "....kkkkkkkkkyyyyykkkkkkkkk.....",
    "....kkkwwwwwkkkkkkkwwwwwkkk.....",
    "...kykkwwwwwkyyyyykwwwwwkkyk....",
    "...kykkwwkkwkyyyyykwkkwwkkyk....",
    "...kykkwwkkwkyyyyykwkkwwkkyk....",
    "....kykwwwwwkyyyyykwwwwwkyk.....",
    ".....kkkkkkkyyyyyyykkkkkkk......",
    ".....kyyyyyyyyykyyyyyyyyyk......",
    ".....kyyyyyyyyykyyyyyyyyyk......",
    "......kyyyykyyyyyyykyyyyk.......",
    "......kyyyyykkkkkkkyyyyyk.......",
    ".......kyyyyykrrrkyyyyyk........",
    "........kkyyyyyyyyyyykk.........",
    "..........kkkyyyyykkk...........",
    "........kkkkkyyyyykkkkk.........",
    "......kkbbbbkkyyykkbbbbkk.......",
    "....kkbbbbbbbbkwkbbbbbbbbkk.....",
    "...kbbbbbbbbbbbkbbbbbbbbbbbk....",
    "..kbbbbbbbbbbbbkbbbbbbbbbbbbk...",
    ".kbbbbbbbbbbbbbkbbbbbbbbbbbbbk..",
    ".kbbbbbbbbbbbbbkbbbbbbbbbbbbbk..",
]
CHAR_COLOURS = {".": CLEAR, "k": BLACK, "y": YELLOW, "w": WHITE, "r": RED, "b": BLUE,
                "a": AQUA, "n": NAVY}


def draw_character():
    assert len(CHARACTER) == 32 and all(len(r) == 32 for r in CHARACTER)
    c = Canvas(32, 32, CLEAR)
    for y, line in enumerate(CHARACTER):
        for x, ch in enumerate(line):
            c.set(x, y, CHAR_COLOURS[ch])
    return c


# ---------------------------------------------------------------- program icon

# The sizes the program icon is drawn at, each on its own pixel grid.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# A small stage: roads winding down to the exit, four empty cells to slide into.
ICON_BOARD = [
    0, 4, 5, 3,
    0, 6, 12, 6,
    4, 2, 0, 6,
    1, 5, 0, 1,
]


class SvgCanvas:
    """Takes the same filled rectangles as a Canvas and keeps them as SVG shapes, so that the
    scalable icon is the very drawing of the largest picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.shapes = []

    def rect(self, x0, y0, x1, y1, c):
        x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, self.w - 1), min(y1, self.h - 1)
        if x1 < x0 or y1 < y0:
            return
        assert c in PALETTE, c
        self.shapes.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#%02x%02x%02x"/>'
                           % (x0, y0, x1 - x0 + 1, y1 - y0 + 1, *c))

    def svg_bytes(self):
        # crispEdges: the squares meet without the seams an anti-aliased edge would leave.
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
                ' shape-rendering="crispEdges">\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.shapes))).encode()


def draw_icon(size, c=None):
    """The board seen from above: grey frame, 4 x 4 cells, road out of the last cell. Drawn into
    `c` when one is given (the scalable icon), else into a new picture."""
    if c is None:
        c = Canvas(size, size, CLEAR)
    s = size / 32.0

    def px(v):
        return int(round(v * s))

    cell = px(6)
    frame = max(1, px(2))
    board = 4 * cell
    left = px(1)
    top = (size - board - 2 * frame) // 2
    outer_r = left + board + 2 * frame - 1
    outer_b = top + board + 2 * frame - 1
    bx, by = left + frame, top + frame

    # Frame with a light top-left and a dark bottom-right edge, as a raised tray.
    c.rect(left, top, outer_r, outer_b, GREY)
    if size >= 48:
        edge = max(1, px(0.5))
        c.rect(left, top, outer_r, top + edge - 1, SILVER)
        c.rect(left, top, left + edge - 1, outer_b, SILVER)
        c.rect(left, outer_b - edge + 1, outer_r, outer_b, BLACK)
        c.rect(outer_r - edge + 1, top, outer_r, outer_b, BLACK)
    c.rect(bx, by, bx + board - 1, by + board - 1, BLUE)

    road_lo = int(round(cell / 3.0))
    road_hi = cell - road_lo - 1
    line = max(1, px(0.34))
    for i, kind in enumerate(ICON_BOARD):
        x0 = bx + (i % 4) * cell
        y0 = by + (i // 4) * cell
        x1, y1 = x0 + cell - 1, y0 + cell - 1
        if kind == 0:
            continue
        c.rect(x0, y0, x1, y1, LIME)
        if size < 24:
            pass  # at 16 pixels a seam would eat a third of every cell
        elif size < 48:
            # Too small for a full frame: a seam on two sides still shows the tiles apart.
            c.rect(x0, y1, x1, y1, GREEN)
            c.rect(x1, y0, x1, y1, GREEN)
        else:
            c.rect(x0, y0, x1, y0 + line - 1, GREEN)
            c.rect(x0, y1 - line + 1, x1, y1, GREEN)
            c.rect(x0, y0, x0 + line - 1, y1, GREEN)
            c.rect(x1 - line + 1, y0, x1, y1, GREEN)
        opens = OPENINGS[kind]
        if not opens:
            if size >= 64:
                t = max(1, px(0.5))
                for fx, fy in ((0.3, 0.3), (0.62, 0.55), (0.3, 0.72)):
                    tx, ty = x0 + int(fx * cell), y0 + int(fy * cell)
                    c.rect(tx, ty, tx + t - 1, ty + 2 * t - 1, GREEN)
                    c.rect(tx + 2 * t, ty - t, tx + 3 * t - 1, ty + 2 * t - 1, GREEN)
                    c.rect(tx + 4 * t, ty, tx + 5 * t - 1, ty + 2 * t - 1, GREEN)
            continue
        c.rect(x0 + road_lo, y0 + road_lo, x0 + road_hi, y0 + road_hi, MAROON)
        if "U" in opens:
            c.rect(x0 + road_lo, y0, x0 + road_hi, y0 + road_lo - 1, MAROON)
        if "D" in opens:
            c.rect(x0 + road_lo, y0 + road_hi + 1, x0 + road_hi, y1, MAROON)
        if "L" in opens:
            c.rect(x0, y0 + road_lo, x0 + road_lo - 1, y0 + road_hi, MAROON)
        if "R" in opens:
            c.rect(x0 + road_hi + 1, y0 + road_lo, x1, y0 + road_hi, MAROON)

    # The exit: the road of the last cell runs on through the frame to the icon's edge.
    ey0 = by + 3 * cell + road_lo
    ey1 = by + 3 * cell + road_hi
    c.rect(bx + board, ey0, size - 1, ey1, MAROON)
    return c


# ---------------------------------------------------------------- main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    os.makedirs(out, exist_ok=True)

    def write(name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    for kind in range(1, 13):
        write("tile%d.png" % (100 + kind), indexed_png_bytes(draw_tile(kind)))
    write("background.png", indexed_png_bytes(draw_background()))
    write("background_en.png", indexed_png_bytes(draw_background(english=True)))
    write("character.png", indexed_png_bytes(draw_character()))

    # Every size of the desktop's icon theme, and the scalable one drawn as the largest. The
    # Windows icon keeps its entries in RGBA, the form its header names.
    for size in ICON_SIZES:
        write("tarvu.png" if size == 32 else "tarvu-%d.png" % size,
              indexed_png_bytes(draw_icon(size)))
    icons = {size: png_bytes(draw_icon(size), alpha=True) for size in ICON_SIZES}
    write("tarvu.svg", draw_icon(256, SvgCanvas(256, 256)).svg_bytes())
    write("tarvu.ico", ico_bytes([(size, icons[size]) for size in (16, 32, 48, 256)]))


if __name__ == "__main__":
    main()
