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


def frame_at(g, wid, corner, timeout=15.0):
    """Waits for the frame to stand at `corner` (within a pixel): the game places its frame once
    the manager has framed it, and a move asked of the manager lands when the manager gets to it;
    on a loaded machine either comes late, so the test waits for the place itself. Returns the
    last frame seen, there or not."""
    end = time.time() + timeout
    frame = frame_of(g, wid)
    while time.time() < end:
        if frame and abs(frame[0] - corner[0]) <= 1 and abs(frame[1] - corner[1]) <= 1:
            break
        time.sleep(0.1)
        frame = frame_of(g, wid)
    return frame


# The play field's cells are 60 pixels apart from (24, 24) below the menu bar, four to a row.
def cell_centre(i):
    return (i % 4) * 60 + 54, (i // 4) * 60 + 54


def character_in(g, shot, cell):
    """Whether the yellow character is drawn in the middle of a cell."""
    ox, oy = g.client_origin()
    cx, cy = cell_centre(cell)
    return any(shot.pixel(ox + cx + dx, oy + cy + dy) == (255, 255, 0)
               for dx in range(-16, 16, 2) for dy in range(-16, 16, 2))


def move(g, key, cell, before):
    """Presses a key and waits for the move it starts to have been drawn to its end: the
    character in `cell`, gone from `before`, and the board unchanged between two pictures. The
    game takes no key while a move is shown, so a fixed pause would lose one on a slow machine."""
    g.key(key, pause=0)
    last = [None]

    def done(shot):
        still = last[0] is not None and last[0].raw == shot.raw
        last[0] = shot
        return still and character_in(g, shot, cell) and not character_in(g, shot, before)
    g.wait_screen(done, timeout=15.0)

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
    try:
        g.start_x()
        g.start_openbox()

        # -- a first start: the whole frame, title bar included, on the screen ------------------
        # With no place stored, the frame goes to the screen's top-left corner.
        g.start()
        frame = frame_at(g, g.wid, (0, 0))
        # The first picture follows the game's own placing of the frame.
        g.wait_screen(lambda shot: character_in(g, shot, 0), timeout=15.0)
        check(frame is not None and frame[2] > 372 and frame[3] > 288,
              "the window is framed by the manager: %r" % (frame,))
        if frame:
            x, y, w, h = frame
            check(x >= 0 and y >= 0 and x + w <= 1024 and y + h <= 768,
                  "the whole frame is on the 1024x768 screen at the first start: %r" % (frame,))

        # -- moved, then left with End and with Esc: the frame comes back, cycle after cycle ---
        run(g, "wmctrl", "-i", "-r", g.wid, "-e", "0,300,200,-1,-1")
        left_at = frame_at(g, g.wid, (300, 200))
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
            back = frame_at(g, g.wid, left_at)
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
        cell = 0
        for key, step in (("Right", 1), ("Right", 1), ("Right", 1), ("Down", 4), ("Down", 4),
                          ("Down", 4)):
            move(g, key, cell + step, cell)
            cell += step
        g.key("Right", pause=0)
        wid = g.wait_window("おつかれさま$")
        check(motif_hints(g, wid) == fixed, "completion dialog hints %r" % (motif_hints(g, wid),))
        close_with(g, "おつかれさま$", "Return")
        # The main window: a close and a minimise button, no maximise button.
        hints = motif_hints(g, g.wid)
        check(hints is not None and not hints[1] & FUNC_MAXIMIZE and hints[1] & FUNC_CLOSE,
              "main window hints %r" % (hints,))
    finally:
        g.close(keep=bool(failures))
    return realwin.report(failures, g.tmp, "under a window manager: the frame shown whole and "
                          "back where End and Esc left it, the dialogs' hints as their buttons")


if __name__ == "__main__":
    sys.exit(main())
