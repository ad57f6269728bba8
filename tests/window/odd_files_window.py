# SPDX-License-Identifier: MIT
"""The real program in a real X window, with what a real folder can end up holding: a pipe in
place of the record file does not keep the game from starting (a box says why), and a second copy
of the game on the same folder is refused while the first plays on; after the first has crashed,
the next start takes over its lock."""
import os
import signal
import sys
import time

import realwin

# A straight road along the bottom row: four rights leave the board.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"


def main():
    failures = []

    check = realwin.checker(failures)

    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100)
    shots = os.environ.get("TARVU_SHOTS")
    try:
        # -- a pipe named tarvu.rec: the start says so in a box and goes on --------------------
        fifo = os.path.join(g.folder, "tarvu.rec")
        os.mkfifo(fifo)
        g.proc = g.launch()
        box = g.wait_window("エラー", timeout=20)
        g.screenshot(os.path.join(shots, "fifo-box.png") if shots else None)
        check(g.proc.poll() is None, "the game should wait at the box, not end")
        g.focus(box)
        g.key("Return", pause=0.5)
        g.wid = g.wait_window("Tarvu for Windows")
        check(os.path.exists(fifo) and not os.path.isfile(fifo), "the pipe is left alone")
        # Clear stage 1: the record cannot be saved over the pipe, and a box says so.
        g.focus(g.wid)
        g.key("Right", "Right", "Right", "Right", pause=0.6)
        box = g.wait_window("エラー")
        g.focus(box)
        g.key("Return", pause=0.5)
        dlg = g.wait_window("おつかれさま")
        g.focus(dlg)
        g.key("Return", pause=0.5)
        check(g.window_gone("おつかれさま"), "the completion dialog closes")
        check(g.proc.poll() is None, "the game plays on")
        check(not os.path.isfile(fifo), "the pipe was not replaced by a record file")
        g.stop()
        os.remove(fifo)

        # -- two copies on one folder ----------------------------------------------------------
        g.start()
        first = g.proc
        second = g.launch()
        box = g.wait_window("エラー", timeout=20)
        g.screenshot(os.path.join(shots, "second-copy.png") if shots else None)
        g.focus(box)
        g.key("Return", pause=0.5)
        try:
            rc = second.wait(timeout=10)
        except Exception:
            rc = None
            second.kill()
        check(rc == 1, "the second copy should end after its box with status 1 (exit code %r)" % rc)
        check(first.poll() is None, "the first copy plays on")
        # The first copy still plays: the stage can be cleared and the record is written.
        g.focus(g.wid)
        g.key("Right", "Right", "Right", "Right", pause=0.6)
        dlg = g.wait_window("おつかれさま")
        check(os.path.isfile(os.path.join(g.folder, "tarvu.rec")), "the first copy writes its record")
        g.focus(dlg)
        g.key("Return", pause=0.5)

        # -- a crash leaves the lock behind; the next start takes it over -----------------------
        first.send_signal(signal.SIGKILL)
        first.wait()
        check(os.path.exists(os.path.join(g.folder, "tarvu.lock")), "a crash leaves its lock file")
        g.start()
        time.sleep(0.5)
        check(g.proc.poll() is None, "the start after a crash runs")
        check(not g.window_gone("Tarvu for Windows", timeout=0.5), "its window is there")
        # A normal end lets the lock go.
        g.stop()
        time.sleep(0.3)
    except Exception as e:  # a window that never appeared, a program that ended
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        g.close(keep=realwin.keep_files(failures))
    return realwin.report(failures, g.tmp,
                          "real window: a pipe for the record file and a second copy are refused "
                          "with a box; a crashed copy's lock is taken over")


if __name__ == "__main__":
    sys.exit(main())
