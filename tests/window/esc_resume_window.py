# SPDX-License-Identifier: MIT
"""The real program: moves with the arrow keys, Esc saves and ends, the next start resumes."""
import configparser
import os
import shutil
import sys

import realwin

BLUE, FRAME, YELLOW = (0, 0, 255), (0, 128, 0), (255, 255, 0)

# Along the top row and down the right column; the tile of cell 7 slides into the empty cell 11.
STAGE = "5,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,0"
EXPECTED = b"1,5,5,5,5,3,12,12,12,0,12,12,12,6,12,12,12,1,11\r\n\"RRRDD\"\r\n"


def cell_origin(i):
    return (i % 4) * 60 + 24, (i // 4) * 60 + 24


def panic_flag(g):
    c = configparser.ConfigParser()
    c.read(g.settings_path())
    return c.get("Panic", "taihenda", fallback=None)


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE])
    # The exit code is checked, so a sanitizer build must not fail it for the system's D-Bus
    # library, which keeps a buffer to the end.
    suppressions = os.path.join(g.tmp, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libdbus-1.so\n")
    g.extra_env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    failures = []

    check = realwin.checker(failures)

    def board(shot, ox, oy):
        return [shot.pixel(ox + x, oy + y) for y in range(24, 264, 2) for x in range(24, 264, 2)]

    def box_has(shot, ox, oy, left, top, size, colour):
        return any(shot.pixel(ox + left + dx, oy + top + dy) == colour
                   for dx in range(size) for dy in range(size))

    try:
        g.start()
        ox, oy = g.client_origin()
        start_board = board(g.screenshot(os.path.join(g.tmp, "start.png")), ox, oy)
        g.key("Right", "Right", "Right", "Down", "Down", pause=0.8)
        played = g.screenshot(os.path.join(g.tmp, "played.png"))
        played_board = board(played, ox, oy)
        c7, c11 = cell_origin(7), cell_origin(11)
        check(played.pixel(ox + c7[0] + 30, oy + c7[1] + 30) == BLUE, "cell 7 empty after the slide")
        check(box_has(played, ox, oy, c11[0] + 14, c11[1] + 14, 32, YELLOW), "character on cell 11")

        g.key("Escape", pause=0.2)
        rc = g.wait_exit()
        check(rc == 0, "the program should end at Esc (exit code %r)" % rc)
        with open(os.path.join(g.folder, "tarvu.bku"), "rb") as f:
            saved = f.read()
        check(saved == EXPECTED, "tarvu.bku holds %r" % saved)
        check(panic_flag(g) == "1", "panic flag after Esc: %r" % panic_flag(g))

        # Another copy of the game in a folder of its own shares the settings but not the saved
        # position: it starts as usual, says nothing, and leaves the resume to the first copy.
        first = g.folder
        g.folder = os.path.join(g.tmp, "other")
        shutil.copytree(first, g.folder, ignore=shutil.ignore_patterns("tarvu.bku", "tarvu.lock",
                                                                         "tarvu.rec"))
        g.start()
        ox2, oy2 = g.client_origin()
        other = board(g.screenshot(os.path.join(g.tmp, "other.png")), ox2, oy2)
        check(other == start_board, "the other copy opens the stage at its start")
        check(not g.xdo("search", "--onlyvisible", "--name", "確　認", check=False),
              "the other copy says nothing of a position it never saved")
        g.key("alt", pause=0.3)
        g.key("Return", "Up", "Return", pause=0.4)  # ファイル, then End, its last command
        rc = g.wait_exit()
        check(rc == 0, "the other copy ends with End (exit code %r)" % rc)
        check(panic_flag(g) == "1", "the resume flag stays for the first copy: %r" % panic_flag(g))
        check(not os.path.exists(os.path.join(g.folder, "tarvu.bku")), "no position in the other")
        g.folder = first

        g.start()
        ox, oy = g.client_origin()
        resumed = g.screenshot(os.path.join(g.tmp, "resumed.png"))
        resumed_board = board(resumed, ox, oy)
        check(resumed_board == played_board, "the resumed board differs from the one left")
        check(resumed_board != start_board, "the resumed board is the stage's start")
        check(resumed.pixel(ox + c7[0] + 30, oy + c7[1] + 30) == BLUE, "cell 7 empty after resume")
        check(resumed.pixel(ox + c11[0], oy + c11[1]) == FRAME, "a tile in cell 11 after resume")
        check(box_has(resumed, ox, oy, c11[0] + 14, c11[1] + 14, 32, YELLOW),
              "character on cell 11 after resume")
        check(panic_flag(g) == "0", "panic flag after the resume: %r" % panic_flag(g))

        # Play goes on from there: down to cell 15.
        g.key("Down", pause=0.8)
        shot = g.screenshot(os.path.join(g.tmp, "goes_on.png"))
        c15 = cell_origin(15)
        check(box_has(shot, ox, oy, c15[0] + 14, c15[1] + 14, 32, YELLOW), "character on cell 15")
        if os.environ.get("TARVU_SHOT_DIR"):
            for name in ("played.png", "resumed.png"):
                shutil.copy(os.path.join(g.tmp, name), os.environ["TARVU_SHOT_DIR"])
    finally:
        keep = bool(failures)
        g.close(keep=keep)
    return realwin.report(failures, g.tmp, "real window: Esc saved the position and ended; the next start resumed it")


if __name__ == "__main__":
    sys.exit(main())
