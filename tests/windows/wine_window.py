# SPDX-License-Identifier: MIT
"""The Windows edition in a real window: the zip's game under Wine in Xvfb, played with the same
keys as the Linux build (walk, slide, Esc, start again and resume, clear stage 1, the completion
dialog, Esc), and every file it writes compared byte for byte with the Linux build's (the record's
date, time and player name aside, which the clock and the system decide). Then the installer:
setup.exe /S installs into %LOCALAPPDATA%\\Programs\\Tarvu, the installed game keeps the
player's files in %APPDATA%\\tarvu, and the uninstaller removes the program and leaves them.

tarvu_window_test-style environment: TARVU_PROGRAM_DIR (the Linux build's game folder),
TARVU_WINDOWS_GAME (the unpacked zip's folder), TARVU_WINDOWS_SETUP (the installer), TARVU_SHOTS
(where the screenshots are kept to be looked at), TARVU_WINE_LANG (the Windows locale's LANG).
"""
import os
import re
import shutil
import subprocess
import sys
import time

import realwin

# The Linux sound test's private PulseAudio server and its beep counting.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import beep_sound  # noqa: E402

# Along the top row and down the right column; the tile of cell 7 slides into the empty cell 11;
# then down to cell 15, whose road leaves the board on the right.
STAGE = "5,5,5,3,12,12,12,6,12,12,12,0,12,12,12,1,0"
FIRST_KEYS = ("Right", "Right", "Right", "Down", "Down")
CLEAR_KEYS = ("Down", "Right")


class WineGame(realwin.Game):
    """The Windows program in a Wine prefix of its own, on the test's own X display."""

    def __init__(self, game_dir, lang, stage_lines=None, program="tarvu.exe"):
        super().__init__(game_dir)
        shutil.copytree(game_dir, self.folder, dirs_exist_ok=True)
        if stage_lines is not None:
            with open(os.path.join(self.folder, "tarvu.dat"), "wb") as f:
                f.write(("\r\n".join(stage_lines) + "\r\n").encode())
        self.program = os.path.join(self.folder, program)
        self.prefix = os.path.join(self.tmp, "wine")
        self.extra_env.update({"WINEPREFIX": self.prefix, "WINEDEBUG": "-all",
                               "WINEDLLOVERRIDES": "mscoree,mshtml=", "LC_ALL": lang,
                               "LANG": lang})

    def wine(self, *args, timeout=120):
        if self.display is None:
            self.start_x()
        return subprocess.run(["wine", *args], env=self.env(), capture_output=True,
                              timeout=timeout)

    def boot(self):
        self.wine("wineboot", "--init", timeout=300)
        subprocess.run(["wineserver", "-w"], env=self.env(), timeout=300)

    def windows_path(self, path):
        return "Z:" + path.replace("/", "\\")

    def launch(self):
        if self.display is None:
            self.start_x()
        self.log = open(os.path.join(self.tmp, "game.log"), "ab")
        return subprocess.Popen(["wine", self.windows_path(self.program)],
                                cwd=os.path.dirname(self.program), env=self.env(),
                                stdout=self.log, stderr=self.log)

    def start(self):
        self.proc = self.launch()
        self.wid = self.wait_window("Tarvu for Windows", timeout=60.0)
        self.focus(self.wid)
        time.sleep(1.0)
        return self.wid

    def user_folder(self, name):
        """A folder of the Wine user's profile as a Linux path (AppData/Roaming and the like)."""
        user = os.environ.get("USER") or "root"
        return os.path.join(self.prefix, "drive_c", "users", user, name)

    def close(self, keep=False):
        self.stop()
        subprocess.run(["wineserver", "-k"], env=self.env(), capture_output=True)
        super().close(keep=keep)


def play(g, folder, shots, tag, completion="おつかれさま"):
    """The same keys on either build; returns the files it wrote, after each Esc. `completion` is
    the completion dialog's title in the language the game speaks."""
    files = {}
    g.start()
    g.screenshot(os.path.join(shots, tag + "-1-start.png"))
    g.key(*FIRST_KEYS, pause=0.9)
    g.screenshot(os.path.join(shots, tag + "-2-played.png"))
    g.key("Escape", pause=0.3)
    files["exit"] = g.wait_exit(timeout=60)
    files["bku after Esc"] = read(folder, "tarvu.bku")
    g.start()
    g.screenshot(os.path.join(shots, tag + "-3-resumed.png"))
    g.key(*CLEAR_KEYS, pause=0.9)
    dlg = g.wait_window(completion, timeout=30)
    time.sleep(0.8)
    g.screenshot(os.path.join(shots, tag + "-4-completion.png"))
    g.focus(dlg)
    g.key("Return", pause=0.8)
    files["dialog closed"] = g.window_gone(completion, timeout=20)
    g.focus(g.wid)
    g.screenshot(os.path.join(shots, tag + "-5-after.png"))
    g.key("Escape", pause=0.3)
    files["second exit"] = g.wait_exit(timeout=60)
    for name in ("tarvu.bku", "tarvu.rec", "tarvu.1"):
        files[name] = read(folder, name)
    return files


def count_beeps(g, presses=6, spacing=1.0):
    """Refused moves in a folder of their own, recorded through a private PulseAudio server,
    which Wine's sound driver reaches by PULSE_SERVER; returns the beeps' onset times."""
    folder = os.path.join(g.tmp, "beeps")
    shutil.copytree(os.path.dirname(g.program), folder)
    for name in ("tarvu.rec", "tarvu.bku", "tarvu.lock"):
        if os.path.exists(os.path.join(folder, name)):
            os.remove(os.path.join(folder, name))
    with open(os.path.join(folder, "tarvu.dat"), "wb") as f:
        f.write((beep_sound.STAGE + "\r\n").encode())
    program = g.program
    g.program = os.path.join(folder, "tarvu.exe")
    pulse = beep_sound.Pulse(g)
    try:
        pulse.start()
        g.extra_env["PULSE_SERVER"] = pulse.env["PULSE_SERVER"]
        g.start()
        wav = os.path.join(g.tmp, "beeps.wav")
        pulse.record(wav)
        g.key(*(["Up"] * presses), pause=spacing)
        time.sleep(0.5)
        pulse.stop_recording()
        g.key("Escape", pause=0.3)
        g.wait_exit(timeout=60)
        return beep_sound.onsets(wav)
    finally:
        g.stop()
        pulse.close()
        g.extra_env.pop("PULSE_SERVER", None)
        g.program = program


def read(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def without_stamps(rec):
    """A record file with each record's date, time and player name blanked."""
    if rec is None:
        return None
    return re.sub(rb'^"[^"]*","[^"]*",(\d+),"[^"]*"', rb'"","",\1,""', rec, flags=re.M)


def main():
    lang = os.environ.get("TARVU_WINE_LANG", "ja_JP.UTF-8")
    shots = os.environ.get("TARVU_SHOTS") or "."
    os.makedirs(shots, exist_ok=True)
    tag = lang.split("_")[0]
    failures = []
    check = realwin.checker(failures, echo=True)

    linux = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100)
    try:
        expected = play(linux, linux.folder, shots, "linux")
    finally:
        linux.close()
    check(expected["bku after Esc"] is not None and expected["tarvu.rec"] is not None,
          "the Linux build wrote its files: %r" % expected)

    g = WineGame(os.environ["TARVU_WINDOWS_GAME"], lang, stage_lines=[STAGE] * 100)
    try:
        g.boot()
        # An English Windows gets the English texts.
        got = play(g, g.folder, shots, "wine-" + tag,
                   "おつかれさま" if lang.startswith("ja") else "Well done")
        check(got["exit"] == 0 and got["second exit"] == 0,
              "the Windows game ends at Esc with 0: %r, %r" % (got["exit"], got["second exit"]))
        check(got["dialog closed"], "the completion dialog closes on Enter")
        for name in ("bku after Esc", "tarvu.bku", "tarvu.1"):
            check(got[name] == expected[name],
                  "%s: Windows %r, Linux %r" % (name, got[name], expected[name]))
        check(without_stamps(got["tarvu.rec"]) == without_stamps(expected["tarvu.rec"]),
              "tarvu.rec differs beyond the stamps: Windows %r, Linux %r"
              % ((got["tarvu.rec"] or b"")[:80], (expected["tarvu.rec"] or b"")[:80]))

        # The help window, centred over the smaller main window in the screen's corner, stays
        # on the screen with its title bar: Windows does not pull it back as X11's managers do.
        g.start()
        g.menu(3)  # ヘルプ, and its first command opens the help
        g.key("Return", pause=0.5)
        title = "Tarvu for Windows ヘルプ" if lang.startswith("ja") else "Tarvu for Windows Help"
        help_window = g.wait_window(title, timeout=30)
        time.sleep(0.5)
        g.screenshot(os.path.join(shots, "wine-" + tag + "-7-help.png"))
        hx, hy, hw, hh = g.geometry(help_window)
        check(hx >= 0 and hy >= 0 and hx + hw <= 1024 and hy + hh <= 768,
              "the help window on the screen: %r" % ((hx, hy, hw, hh),))
        g.focus(help_window)
        g.key("alt+F4", pause=0.5)
        check(g.window_gone(title, timeout=20), "the help window closes")
        g.focus(g.wid)
        g.key("Escape", pause=0.3)
        check(g.wait_exit(timeout=60) == 0, "Esc ends the game after the help")

        # Every refused move beeps once, through PlaySound and Wine's PulseAudio driver.
        beeps = count_beeps(g)
        check(len(beeps) == 6, "6 refused moves gave %d beeps: %r" % (len(beeps), beeps))

        # The installer, silently, into the player's own programs folder.
        setup = os.environ.get("TARVU_WINDOWS_SETUP")
        if setup:
            r = g.wine(g.windows_path(setup), "/S", timeout=300)
            subprocess.run(["wineserver", "-w"], env=g.env(), timeout=300)
            check(r.returncode == 0, "setup.exe /S exit code %r" % r.returncode)
            installed = os.path.join(g.user_folder("AppData"), "Local", "Programs", "Tarvu")
            check(os.path.isfile(os.path.join(installed, "tarvu.exe")),
                  "installed into %s: %r" % (installed, os.listdir(os.path.dirname(installed))
                                             if os.path.isdir(os.path.dirname(installed)) else None))
            check(os.path.isfile(os.path.join(installed, "data", "tarvu.dat")),
                  "the stages in data\\ beside the installed program")
            player = os.path.join(g.user_folder("AppData"), "Roaming", "tarvu")
            g.program = os.path.join(installed, "tarvu.exe")
            g.start()
            g.screenshot(os.path.join(shots, "wine-" + tag + "-6-installed.png"))
            g.key(*FIRST_KEYS, pause=0.9)
            g.key("Escape", pause=0.3)
            check(g.wait_exit(timeout=60) == 0, "the installed game ends at Esc")
            # The installed game plays the shipped stages, so its position is its own.
            position = read(player, "tarvu.bku")
            check(position is not None and position.startswith(b"1,") and
                  not os.path.exists(os.path.join(installed, "tarvu.bku")),
                  "the installed game keeps its position in %%APPDATA%%\\tarvu: %r" % position)
            r = g.wine(g.windows_path(os.path.join(installed, "uninstall.exe")), "/S", timeout=300)
            subprocess.run(["wineserver", "-w"], env=g.env(), timeout=300)
            # The uninstaller copies itself away and runs from there: wait for the folder to go.
            end = time.time() + 60
            while os.path.exists(os.path.join(installed, "tarvu.exe")) and time.time() < end:
                time.sleep(0.5)
            check(not os.path.exists(os.path.join(installed, "tarvu.exe")),
                  "the uninstaller removes the program")
            check(position is not None and read(player, "tarvu.bku") == position,
                  "the uninstaller leaves the player's files")
    finally:
        keep = bool(failures)
        g.close(keep=keep)
    return realwin.report(failures, g.tmp,
                          "Windows edition under Wine (%s): the same files as the Linux build; "
                          "installed, played and uninstalled" % lang)


if __name__ == "__main__":
    sys.exit(main())
