# SPDX-License-Identifier: MIT
"""A solution file written by the stage solver replays to the exit in the real window, through
the 再現 menu, with the replay label shown while it runs and no completion dialog at the end."""
import os
import subprocess
import sys
import time

import realwin

LABEL_GROUND = (255, 255, 128)
YELLOW = (255, 255, 0)
STAGE = 4


def main():
    program = os.environ["TARVU_PROGRAM_DIR"]
    solver = os.environ["TARVU_SOLVE"]
    g = realwin.Game(program)
    failures = []
    try:
        # Records for the stages before, so the game opens on the stage to replay.
        lines = ['"2026/12/19","10:00",%d,"tester"' % (i + 3) if i < STAGE else '"","",0,""'
                 for i in range(1, 101)]
        with open(os.path.join(g.folder, "tarvu.rec"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode())
        out = subprocess.run([solver, "solve", str(STAGE), "--write", g.folder,
                              os.path.join(g.folder, "tarvu.dat")],
                             capture_output=True, text=True, check=True).stdout
        with open(os.path.join(g.folder, "tarvu.%d" % STAGE), "rb") as f:
            moves = f.read().strip().strip(b'"').decode()
        if not moves:
            failures.append("the solver wrote no moves: " + out)
        g.start()
        ox, oy = g.client_origin()

        def any_pixel(shot, left, top, w, h, colour):
            return any(shot.pixel(ox + x, oy + y) == colour
                       for x in range(left, left + w, 2) for y in range(top, top + h, 2))

        # 再現 → 手順記録ファイルから再現 (the third command of the menu).
        g.focus(g.wid)
        g.key("alt", pause=0.3)
        g.key("Right", pause=0.2)
        g.key("Return", pause=0.4)
        g.key("Down", "Down", pause=0.2)
        g.key("Return", pause=0.4)
        shot = g.wait_screen(lambda s: any_pixel(s, 282, 192, 80, 16, LABEL_GROUND), timeout=5)
        if not any_pixel(shot, 282, 192, 80, 16, LABEL_GROUND):
            failures.append("the replay label did not appear")
        # One move every 1.2 s; the character ends beyond the exit, the label gone.
        done = lambda s: (any_pixel(s, 278, 218, 32, 32, YELLOW)
                          and not any_pixel(s, 282, 192, 80, 16, LABEL_GROUND))
        shot = g.wait_screen(done, timeout=1.2 * len(moves) + 8,
                             path=os.path.join(g.tmp, "end.png"))
        if not done(shot):
            failures.append("the replay of %s did not end beyond the exit" % moves)
        time.sleep(0.5)
        if g.xdo("search", "--onlyvisible", "--name", "おつかれさま", check=False):
            failures.append("a replay opened the completion dialog")
    finally:
        g.close(keep=bool(failures))
    return realwin.report(failures, g.tmp, "solver's solution %s replayed to the exit" % moves)


if __name__ == "__main__":
    sys.exit(main())
