# SPDX-License-Identifier: MIT
"""Both record merges from the real settings dialog, on files made by the test: the folder is
typed into the input box, the report box closes, and the local record file holds the merge."""
import os
import sys
import time

import realwin

# "山田" in Shift-JIS, as the Windows and MS-DOS editions wrote it.
YAMADA = b"\x8e\x52\x93\x63"


def menu_settings(g):
    g.focus(g.wid)
    g.key("alt", pause=0.3)
    g.key("Right", "Right", pause=0.2)
    g.key("Return", pause=0.5)


def click(g, wid, x, y):
    gx, gy, _, _ = g.geometry(wid)
    g.xdo("mousemove", str(gx + x), str(gy + y), "click", "1")
    time.sleep(0.4)


def merge(g, button_y, folder):
    menu_settings(g)
    dlg = g.wait_window("^ 設 定$")
    # The merge buttons stand in the frame at 6,168: 他のＰＣ… at 12,18 and MS-DOS… at 12,42.
    click(g, dlg, 6 + 12 + 170, 168 + button_y + 9)
    box = g.wait_window("^フォルダの入力$")
    g.focus(box)
    g.xdo("key", "ctrl+a")
    g.xdo("type", "--delay", "5", folder)
    g.key("Return", pause=0.5)
    report = g.wait_window("^報　告$")
    g.focus(report)
    g.key("Return", pause=0.4)
    # Cancel closes the dialog; the merge has taken effect all the same.
    click(g, dlg, 276 + 39, 246 + 12)
    if not g.window_gone("^ 設 定$"):
        raise RuntimeError("the settings dialog did not close")


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"])
    failures = []
    try:
        other = os.path.join(g.tmp, "other pc")
        dos = os.path.join(g.tmp, "dos")
        os.makedirs(other)
        os.makedirs(dos)
        rec = [b'"2026/01/02","10:11",9,"' + YAMADA + b'"'] + [b'"","",0,""'] * 99
        with open(os.path.join(other, "tarvu.rec"), "wb") as f:
            f.write(b"\r\n".join(rec) + b"\r\n")
        std = [b"x,y,00-00-00,00:00,0,z,"] + [b"x,y,26-02-03,11:12, 15,z," + YAMADA] + \
              [b"x,y,00-00-00,00:00,0,z,"] * 98
        with open(os.path.join(dos, "tarvu.std"), "wb") as f:
            f.write(b"\r\n".join(std) + b"\r\n")
        g.start()
        merge(g, 18, other)
        merge(g, 42, dos + "/")
        time.sleep(0.3)
        with open(os.path.join(g.folder, "tarvu.rec"), "rb") as f:
            lines = f.read().split(b"\r\n")
        name = "山田".encode()
        if len(lines) != 101 or lines[100] != b"":
            failures.append("the local record file should hold 100 CR LF lines")
        if lines[0] != b'"2026/01/02","10:11",9,"' + name + b'"':
            failures.append("stage 1 from the other installation: %r" % lines[0])
        if lines[1] != b'"26/02/03","11:12",15,"' + name + b'"':
            failures.append("stage 2 from the MS-DOS edition: %r" % lines[1])
        if g.proc.poll() is not None:
            failures.append("the game ended")
    except RuntimeError as e:
        failures.append(str(e))
    finally:
        g.close(keep=bool(failures))
    return realwin.report(failures, g.tmp, "both merges through the real settings dialog")


if __name__ == "__main__":
    sys.exit(main())
