# SPDX-License-Identifier: MIT
"""The real program in a real X window: the board as drawn, before and after a slide."""
import os
import sys
import time

import realwin

GREEN, FRAME, ROAD, BLUE, GREY = (0, 255, 0), (0, 128, 0), (128, 0, 0), (0, 0, 255), (128, 128, 128)
YELLOW, RED = (255, 255, 0), (255, 0, 0)

# Grass everywhere, a road along the bottom row, the character on the grass of cell 5 above the
# empty cell 9.
STAGE = "12,12,12,12,12,12,12,12,12,0,12,12,5,5,5,5,5"


def cell_origin(i):
    return (i % 4) * 60 + 24, (i // 4) * 60 + 24


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE])
    failures = []

    check = realwin.checker(failures)

    try:
        g.start()
        ox, oy = g.client_origin()
        x, y, w, h = g.geometry(g.wid)
        check(w == 372, "window width %d, expected 372" % w)

        def px(cx, cy, shot):
            return shot.pixel(ox + cx, oy + cy)

        def box_has(shot, left, top, size, colour):
            return any(px(left + dx, top + dy, shot) == colour
                       for dx in range(size) for dy in range(size))

        c9, c5 = cell_origin(9), cell_origin(5)
        shot = g.wait_screen(lambda sc: box_has(sc, c5[0] + 14, c5[1] + 14, 32, YELLOW),
                             path=os.path.join(g.tmp, "before.png"))
        check(px(c9[0] + 30, c9[1] + 30, shot) == BLUE, "empty cell 9 should show the blue board")
        check(px(c5[0], c5[1], shot) == FRAME, "cell 5 should show its tile frame")
        check(px(2, 2, shot) == GREY, "grey field at the corner")
        c13 = cell_origin(13)
        check(px(c13[0] + 5, c13[1] + 30, shot) == ROAD, "road along the bottom row")
        check(px(c13[0] + 30, c13[1] + 5, shot) == GREEN, "ground above the road")
        check(px(268, 233, shot) == ROAD, "exit arrowhead")
        check(box_has(shot, 277, 224, 22, YELLOW) and box_has(shot, 280, 226, 50, RED),
              "yellow goal tag with red letters")
        check(box_has(shot, c5[0] + 14, c5[1] + 14, 32, YELLOW), "character on cell 5")

        g.key("Down", pause=0.5)
        shot = g.wait_screen(lambda sc: box_has(sc, c9[0] + 14, c9[1] + 14, 32, YELLOW)
                             and px(c5[0] + 30, c5[1] + 30, sc) == BLUE,
                             path=os.path.join(g.tmp, "after.png"))
        check(px(c5[0] + 30, c5[1] + 30, shot) == BLUE, "cell 5 should be empty after the slide")
        check(px(c9[0], c9[1], shot) == FRAME, "the grass tile should stand in cell 9")
        check(box_has(shot, c9[0] + 14, c9[1] + 14, 32, YELLOW), "character on cell 9")
        check(not box_has(shot, c5[0] + 14, c5[1] + 14, 32, YELLOW), "character gone from cell 5")
    finally:
        keep = bool(failures)
        g.close(keep=keep)
    return realwin.report(failures, g.tmp, "real window: board, slide and exit marker as drawn")


if __name__ == "__main__":
    sys.exit(main())
