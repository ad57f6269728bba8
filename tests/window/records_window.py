# SPDX-License-Identifier: MIT
"""The real program in a real X window: clear a stage with the arrow keys, close the completion
dialog, find the record in tarvu.rec, and see it again after a restart in the stage list and in
the record panel."""
import os
import re
import sys
import time

import realwin

# A straight road along the bottom row: four rights leave the board.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"
WHITE = (255, 255, 255)


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100)
    failures = []
    rec_path = os.path.join(g.folder, "tarvu.rec")

    check = realwin.checker(failures)

    def panel_white(shot, top, bottom):
        """White text pixels of the record panel's labels between two client rows."""
        ox, oy = g.client_origin()
        return sum(1 for x in range(282, 372) for y in range(top, bottom)
                   if shot.pixel(ox + x, oy + y) == WHITE)

    try:
        # First run: stage 1, no record yet.
        g.start()
        shot = g.screenshot(os.path.join(g.tmp, "1-start.png"))
        check(panel_white(shot, 114, 130) > 0, "the panel should show 記録なし")
        check(panel_white(shot, 132, 186) == 0, "time, count and name should be empty at first")
        check(not os.path.exists(rec_path), "no record file before the first record")

        g.key("Right", "Right", "Right", "Right", pause=0.6)
        dlg = g.wait_window("おつかれさま")
        time.sleep(0.5)
        g.screenshot(os.path.join(g.tmp, "2-kansei.png"))
        x, y, w, h = g.geometry(dlg)
        check((w, h) == (245, 222), "completion dialog size %dx%d, expected 245x222" % (w, h))
        check(os.path.exists(rec_path), "the record file is written as the dialog opens")

        # Esc (the key that leaves the game) and arrows still held from the last move leave the
        # dialog open, with the focus on the close button; Enter then presses that button.
        g.focus(dlg)
        g.key("Escape", pause=0.5)
        check(not g.window_gone("おつかれさま", timeout=0.5), "Esc must leave the completion dialog open")
        check(g.proc.poll() is None, "Esc in the completion dialog must not end the game")
        g.key("Right", "Left", "Down", "Up", pause=0.15)
        check(not g.window_gone("おつかれさま", timeout=0.3), "arrows must leave the dialog open")
        g.key("Return", pause=0.5)
        check(g.window_gone("おつかれさま"), "the completion dialog should close on Enter")
        check(not os.path.exists(os.path.join(g.folder, "tarvu.1")),
              "closing must not write a solution file")
        time.sleep(0.3)
        shot = g.screenshot(os.path.join(g.tmp, "3-after.png"))
        check(panel_white(shot, 132, 186) > 0, "the panel should show the new record")

        data = open(rec_path, "rb").read()
        lines = data.split(b"\r\n")
        check(data.endswith(b"\r\n") and len(lines) == 101 and b"\n" not in data.replace(b"\r\n", b""),
              "tarvu.rec should hold 100 CR LF lines")
        check(re.fullmatch(rb'"[^"]+","\d\d:\d\d",4,"[^"]*"', lines[0]) is not None,
              "line 1 should hold the record of 4 moves: %r" % lines[0])
        check(all(l == b'"","",0,""' for l in lines[1:100]), "lines 2-100 should be empty records")

        # Restart: the program starts on stage 2, the lowest stage without a record.
        g.stop()
        g.start()
        shot = g.screenshot(os.path.join(g.tmp, "4-restart.png"))
        check(panel_white(shot, 132, 186) == 0, "stage 2 has no record")

        # "任意の面へ": the list opens on stage 1; Enter is OK and loads it.
        x, y, w, h = g.geometry(g.wid)
        menubar = h - 288
        g.xdo("mousemove", str(x + 25), str(y + menubar // 2), "click", "1")
        time.sleep(0.5)
        g.key("Down", "Down", "Down", pause=0.2)
        g.key("Return", pause=0.5)
        lst = g.wait_window("面の読み込み")
        time.sleep(0.5)
        g.screenshot(os.path.join(g.tmp, "5-list.png"))
        x, y, w, h = g.geometry(lst)
        check((w, h) == (289, 236), "stage list size %dx%d, expected 289x236" % (w, h))
        g.focus(lst)
        g.key("Return", pause=0.5)
        check(g.window_gone("面の読み込み"), "the stage list should close on Enter")
        time.sleep(0.3)
        shot = g.screenshot(os.path.join(g.tmp, "6-stage1.png"))
        check(panel_white(shot, 132, 186) > 0, "after a restart, stage 1 should show its record")
    except Exception as e:  # a window that never appeared, a program that ended
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        g.close(keep=realwin.keep_files(failures))
    return realwin.report(failures, g.tmp, "real window: record made, written, and shown again after a restart")


if __name__ == "__main__":
    sys.exit(main())
