# SPDX-License-Identifier: MIT
"""The real program under openbox, started on a stored place: at scale factor 1 and 2, from a
place inside the screen, near its bottom-right corner, partly left of it, and off it altogether.
The whole frame is on the screen, moved in as little as it must be (or to the top-left corner
when no screen holds it); the stored place stays in the settings file until End stores the new
one.

Xvfb offers one screen here (its RandR refuses further monitors), so the rows with two screens
are in tst_mainwindow's frameOntoAScreen, where the screens are given to the placing rule."""
import os
import re
import sys

import realwin
import wm_window

SCREEN_W, SCREEN_H = 1024, 768
TWIPS = 15  # 1/1440 inch at 96 dots per inch

# Name, and the stored place in the program's own units (pixels at scale 1).
ROWS = [
    ("inside", (200, 150)),
    ("partly past the bottom-right corner", (900, 600)),
    ("a larger screen's bottom-right corner", (1000, 980)),
    ("partly left of the screen", (-100, 300)),
    ("off every screen", (5000, 5000)),
]

failures = []
check = realwin.checker(failures, echo=True)


def stored_place(g):
    """(Left, Top) as the settings file holds them, in 1/1440 inch."""
    with open(g.settings_path(), encoding="utf-8") as f:
        text = f.read()
    section = text.split("[WindowPos]", 1)[-1]
    left = re.search(r"^Left=(-?\d+)", section, re.M)
    top = re.search(r"^Top=(-?\d+)", section, re.M)
    return (int(left.group(1)) if left else None, int(top.group(1)) if top else None)


def expected_corner(stored, size):
    """Where the frame goes on the one screen, in the screen's pixels."""
    x, y = stored
    w, h = size
    if x >= SCREEN_W or y >= SCREEN_H or x + w <= 0 or y + h <= 0:
        return 0, 0
    return max(0, min(x, SCREEN_W - w)), max(0, min(y, SCREEN_H - h))


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[wm_window.STAGE])
    try:
        g.start_x()
        g.start_openbox()
        os.makedirs(os.path.dirname(g.settings_path()), exist_ok=True)
        for scale in (1, 2):
            g.extra_env["QT_SCALE_FACTOR"] = str(scale)
            for name, (left, top) in ROWS:
                row = "scale %d, %s" % (scale, name)
                twips = (left * TWIPS, top * TWIPS)
                with open(g.settings_path(), "w", encoding="utf-8") as f:
                    f.write("[WindowPos]\nLeft=%d\nTop=%d\n" % twips)
                g.start()
                frame = wm_window.frame_of(g, g.wid)
                if not check(frame is not None, "%s: the window is framed" % row):
                    g.stop()
                    continue
                # The stored place is in the program's units; the screen's are `scale` times
                # as many.
                want = expected_corner((left * scale, top * scale), frame[2:])
                frame = wm_window.frame_at(g, g.wid, want)
                x, y, w, h = frame
                check(abs(x - want[0]) <= scale and abs(y - want[1]) <= scale,
                      "%s: the frame %r stands at %r" % (row, frame, want))
                check(x >= 0 and y >= 0 and x + w <= SCREEN_W and y + h <= SCREEN_H,
                      "%s: the whole frame %r is on the screen" % (row, frame))
                check(stored_place(g) == twips,
                      "%s: the stored place %r is kept until End" % (row, stored_place(g)))
                g.menu(0, -1)  # the last command of ファイル: End
                rc = g.wait_exit()
                check(rc == 0, "%s: End ends the program (exit code %r)" % (row, rc))
                now = stored_place(g)
                check(now[0] is not None and abs(now[0] - x // scale * TWIPS) <= TWIPS and
                      abs(now[1] - y // scale * TWIPS) <= TWIPS,
                      "%s: End stores where the frame stood: %r for %r" % (row, now, (x, y)))
                g.stop()
    finally:
        g.close(keep=bool(failures))
    return realwin.report(failures, g.tmp, "under openbox at scale 1 and 2: the whole frame "
                          "on the screen from every stored place, the place kept until End")


if __name__ == "__main__":
    sys.exit(main())
