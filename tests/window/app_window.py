# SPDX-License-Identifier: MIT
"""The real program in a real X window: the settings and version dialogs opened through the menu
bar by keyboard, the help window, and End storing the window position for the next start."""
import configparser
import os
import sys
import time

import realwin

SHOTS = os.environ.get("TARVU_SHOTS") or None
failures = []

check = realwin.checker(failures, echo=True)


def shot(g, name):
    path = os.path.join(SHOTS, name) if SHOTS else None
    if path:
        os.makedirs(SHOTS, exist_ok=True)
    return g.screenshot(path)


def centred(main, dlg):
    mx, my, mw, mh = main
    dx, dy, dw, dh = dlg
    return abs(dx - (mx + (mw - dw) // 2)) <= 1 and abs(dy - (my + (mh - dh) // 2)) <= 1


def main():
    program_dir = os.environ["TARVU_PROGRAM_DIR"]
    g = realwin.Game(program_dir)
    # The exit code is checked, so a sanitizer build must not fail it for the system's D-Bus
    # library, which keeps a buffer to the end.
    suppressions = os.path.join(g.tmp, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:libdbus-1.so\n")
    g.extra_env["LSAN_OPTIONS"] = "suppressions=" + suppressions
    try:
        g.start()
        g.xdo("windowmove", "--sync", g.wid, "200", "150")
        time.sleep(0.3)
        mainGeom = g.geometry(g.wid)
        check(mainGeom[:2] == (200, 150), "main window moved to 200,150: %r" % (mainGeom,))

        # 設定: a command on the menu bar itself, its third title.
        g.menu(2)
        wid = g.wait_window("^ 設 定$")
        geom = g.geometry(wid)
        check(geom[2:] == (378, 279), "settings dialog 378x279: %r" % (geom,))
        check(centred(mainGeom, geom), "settings dialog centred over %r: %r" % (mainGeom, geom))
        s = shot(g, "settei.png")
        # The file box has the button-face ground while the built-in picture is chosen.
        fx, fy = geom[0] + 6 + 78 + 100, geom[1] + 42 + 60 + 9
        box = s.pixel(fx, fy)
        check(box != (255, 255, 255), "file box not white with the built-in option: %r" % (box,))
        # The icon-file option brings the white ground back; a preview of no file says so.
        g.xdo("mousemove", str(geom[0] + 6 + 12 + 7), str(geom[1] + 42 + 36 + 9), "click", "1")
        time.sleep(0.3)
        s = shot(g, "settei-gaibu.png")
        check(s.pixel(fx, fy) == (255, 255, 255), "file box white with the icon-file option: %r"
              % (s.pixel(fx, fy),))
        g.xdo("mousemove", str(geom[0] + 6 + 30 + 33), str(geom[1] + 42 + 90 + 9), "click", "1")
        err = g.wait_window("^エラー$")
        shot(g, "preview-error.png")
        g.focus(err)
        g.key("Return", pause=0.4)
        check(g.window_gone("^エラー$"), "the error box closes with Enter")
        # Esc is no key of this dialog; Cancel closes it.
        g.focus(wid)
        g.key("Escape", pause=0.5)
        check(g.xdo("search", "--onlyvisible", "--name", "^ 設 定$", check=False) != "",
              "Esc leaves the settings dialog open")
        g.xdo("mousemove", str(geom[0] + 276 + 39), str(geom[1] + 246 + 12), "click", "1")
        check(g.window_gone("^ 設 定$"), "Cancel closes the settings dialog")

        # バージョン: the second command of ヘルプ, the fourth title.
        g.menu(3, 1)
        wid = g.wait_window("^  バ ー ジ ョ ン$")
        geom = g.geometry(wid)
        check(geom[2:] == (270, 157), "version dialog 270x157: %r" % (geom,))
        check(centred(mainGeom, geom), "version dialog centred over %r: %r" % (mainGeom, geom))
        s = shot(g, "about.png")
        check(s.pixel(geom[0] + 5, geom[1] + 5) == (255, 255, 192),
              "light-yellow ground: %r" % (s.pixel(geom[0] + 5, geom[1] + 5),))
        blue = sum(1 for x in range(geom[0] + 78, geom[0] + 250) for y in range(geom[1] + 48, geom[1] + 66)
                   if s.pixel(x, y)[2] > 150 and s.pixel(x, y)[0] < 100)
        check(blue > 50, "blue version line drawn (%d blue pixels)" % blue)
        g.focus(wid)
        g.key("Escape", pause=0.5)
        check(g.xdo("search", "--onlyvisible", "--name", "^  バ ー ジ ョ ン$", check=False) != "",
              "Esc leaves the version dialog open")
        g.key("Return", pause=0.4)
        check(g.window_gone("^  バ ー ジ ョ ン$"), "Enter closes the version dialog")

        # ヘルプを開く: the help window, non-modal, beside the game.
        g.menu(3, 0)
        g.key("Return", pause=0.6)  # the menu opened on its first command
        hid = g.wait_window("Windows ヘルプ$")
        shot(g, "help.png")
        check(hid != g.wid, "help window is a window of its own")

        # End: the last command of ファイル (Up wraps to it from the first).
        g.menu(0, -1)
        rc = g.wait_exit()
        check(rc == 0, "End ends the program (exit code %r)" % (rc,))
        conf = configparser.ConfigParser()
        conf.read(g.settings_path(), encoding="utf-8")
        check(conf.has_section("WindowPos"), "WindowPos stored in %s" % g.settings_path())
        if conf.has_section("WindowPos"):
            top, left = conf.get("WindowPos", "Top"), conf.get("WindowPos", "Left")
            check((top, left) == ("2250", "3000"),
                  "WindowPos Top/Left in 1/1440 inch at 96 dpi: %r" % ((top, left),))
        check(conf.has_option("Option", "PlayerName"), "player name stored at the first start")
        check(not conf.has_option("Option", "BeepSw"), "BeepSw not written before the dialog's OK")

        # The next start stands where End left the window.
        g.start()
        check(g.geometry(g.wid)[:2] == (200, 150), "restarted at 200,150: %r" % (g.geometry(g.wid),))
    finally:
        g.close(keep=bool(failures))
    if failures:
        print("%d check(s) failed; files kept in %s" % (len(failures), g.tmp))
        return 1
    print("all window checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
