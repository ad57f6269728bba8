# SPDX-License-Identifier: MIT
"""The real program under a window manager that frames its windows (openbox, started here on the
test's own X server): a first start shows the whole frame; End and Esc bring the frame back where
it was left, start after start; the dialogs ask the manager for exactly the title-bar buttons they
have."""
import os
import re
import subprocess
import sys
import time

import realwin

# Along the top row, down the right column and out: "RRRDDDR" clears it.
STAGE = "5,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,0"

# The Motif hints' bits (flags, functions, decorations).
FUNCTIONS, DECORATIONS = 1, 2
FUNC_RESIZE, FUNC_MOVE, FUNC_MINIMIZE, FUNC_MAXIMIZE, FUNC_CLOSE = 2, 4, 8, 16, 32
DECOR_ALL, DECOR_BORDER, DECOR_RESIZEH, DECOR_TITLE, DECOR_MENU, DECOR_MINIMIZE, DECOR_MAXIMIZE = (
    1, 2, 4, 8, 16, 32, 64)

failures = []

check = realwin.checker(failures, echo=True)


def run(g, *args):
    return subprocess.run(args, env=g.env(), capture_output=True, text=True).stdout


def frame_of(g, wid, timeout=5.0):
    """The frame's outer rectangle (x, y, width, height), from the client area's place and the
    frame extents the manager reports; None while the manager has not framed the window."""
    end = time.time() + timeout
    while time.time() < end:
        ext = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", run(g, "xprop", "-id", wid,
                                                             "_NET_FRAME_EXTENTS"))
        info = run(g, "xwininfo", "-id", wid)
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", info)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", info)
        w = re.search(r"Width:\s+(\d+)", info)
        h = re.search(r"Height:\s+(\d+)", info)
        if ext and x and y and w and h:
            left, right, top, bottom = (int(v) for v in ext.groups())
            return (int(x.group(1)) - left, int(y.group(1)) - top,
                    int(w.group(1)) + left + right, int(h.group(1)) + top + bottom)
        time.sleep(0.1)
    return None


def settled_frame(g, wid):
    """The frame once it has stopped moving (the game moves it onto its place after the first
    paint): the same for half a second, so that a loaded machine's late move is still seen."""
    last, same_since = frame_of(g, wid), time.time()
    end = time.time() + 8
    while time.time() < end:
        time.sleep(0.1)
        now = frame_of(g, wid)
        if now != last:
            last, same_since = now, time.time()
        elif time.time() - same_since >= 0.5:
            break
    return last


def motif_hints(g, wid):
    out = run(g, "xprop", "-id", wid, "_MOTIF_WM_HINTS")
    m = re.search(r"=\s*(0x[0-9a-f]+|\d+), (0x[0-9a-f]+|\d+), (0x[0-9a-f]+|\d+)", out)
    return tuple(int(v, 0) for v in m.groups()) if m else None


def close_with(g, title, *keys):
    wid = g.wait_window(title)
    g.focus(wid)
    g.key(*keys, pause=0.4)
    check(g.window_gone(title), "%r closes" % title)


def main():
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 3)
    suppressions = os.path.join(g.tmp, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libdbus-1.so\n")
    g.extra_env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    wm = None
    try:
        g.start_x()
        # The manager with a home of its own (no configuration of the machine's user) and no
        # session manager to talk to.
        wm_home = os.path.join(g.tmp, "wm-home")
        os.makedirs(wm_home)
        wm_env = dict(g.env(), HOME=wm_home, XDG_CONFIG_HOME=os.path.join(wm_home, ".config"))
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in run(g, "xprop", "-root",
                                                            "_NET_SUPPORTING_WM_CHECK"):
            if time.time() > end or wm.poll() is not None:
                raise RuntimeError("openbox did not start")
            time.sleep(0.1)

        # -- a first start: the whole frame, title bar included, on the screen ------------------
        g.start()
        frame = settled_frame(g, g.wid)
        check(frame is not None and frame[2] > 372 and frame[3] > 288,
              "the window is framed by the manager: %r" % (frame,))
        if frame:
            x, y, w, h = frame
            check(x >= 0 and y >= 0 and x + w <= 1024 and y + h <= 768,
                  "the whole frame is on the 1024x768 screen at the first start: %r" % (frame,))

        # -- moved, then left with End and with Esc: the frame comes back, cycle after cycle ---
        run(g, "wmctrl", "-i", "-r", g.wid, "-e", "0,300,200,-1,-1")
        time.sleep(0.5)
        left_at = settled_frame(g, g.wid)
        check(left_at is not None and left_at[:2] != (frame or (0, 0))[:2],
              "the window moved: %r" % (left_at,))
        for cycle, leave in enumerate(("End", "Escape", "End", "Escape")):
            if leave == "End":
                g.menu(0, -1)  # the last command of ファイル
            else:
                g.focus(g.wid)
                g.key("Escape", pause=0.3)
            rc = g.wait_exit()
            check(rc == 0, "cycle %d: %s ends the program (exit code %r)" % (cycle, leave, rc))
            g.start()
            back = settled_frame(g, g.wid)
            if not check(back is not None, "cycle %d: the window is framed again" % cycle):
                break
            check(abs(back[0] - left_at[0]) <= 1 and abs(back[1] - left_at[1]) <= 1,
                  "cycle %d (%s): the frame left at %r came back at %r"
                  % (cycle, leave, left_at[:2], back[:2]))
            left_at = back  # drift would add up from here

        # -- the dialogs' title-bar buttons, as the hints ask the manager --------------------
        # No control box and no minimise, maximise or close button: moved, never closed from the
        # title bar; the settings dialog adds its close button.
        fixed = (FUNCTIONS | DECORATIONS, FUNC_MOVE, DECOR_BORDER | DECOR_TITLE)
        closable = (FUNCTIONS | DECORATIONS, FUNC_MOVE | FUNC_CLOSE, DECOR_BORDER | DECOR_TITLE)
        g.menu(0, 2)  # 任意の面へ
        wid = g.wait_window("^ 面の読み込み$")
        check(motif_hints(g, wid) == fixed, "stage dialog hints %r" % (motif_hints(g, wid),))
        close_with(g, "^ 面の読み込み$", "Return")  # loads the chosen stage, 1
        g.menu(3, 1)  # バージョン
        wid = g.wait_window("^  バ ー ジ ョ ン$")
        check(motif_hints(g, wid) == fixed, "version dialog hints %r" % (motif_hints(g, wid),))
        close_with(g, "^  バ ー ジ ョ ン$", "Return")
        g.menu(2)  # 設定
        wid = g.wait_window("^ 設 定$")
        check(motif_hints(g, wid) == closable, "settings dialog hints %r" % (motif_hints(g, wid),))
        run(g, "wmctrl", "-i", "-c", wid)
        check(g.window_gone("^ 設 定$"), "the settings dialog closes from its title bar")
        # The stage is cleared: the completion dialog.
        g.focus(g.wid)
        g.key("Right", "Right", "Right", "Down", "Down", "Down", "Right", pause=0.6)
        wid = g.wait_window("おつかれさま$")
        check(motif_hints(g, wid) == fixed, "completion dialog hints %r" % (motif_hints(g, wid),))
        close_with(g, "おつかれさま$", "Return")
        # The main window: a close and a minimise button, no maximise button.
        hints = motif_hints(g, g.wid)
        check(hints is not None and not hints[1] & FUNC_MAXIMIZE and hints[1] & FUNC_CLOSE,
              "main window hints %r" % (hints,))
    finally:
        keep = bool(failures)
        g.stop()
        if wm is not None:
            wm.terminate()
            wm.wait()
        g.close(keep=keep)
    return realwin.report(failures, g.tmp, "under a window manager: the frame shown whole and "
                          "back where End and Esc left it, the dialogs' hints as their buttons")


if __name__ == "__main__":
    sys.exit(main())
