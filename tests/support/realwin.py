# SPDX-License-Identifier: MIT
"""Drives the real game in a real X window under Xvfb, for the window tests.

Each run gets its own X display, HOME, XDG_CONFIG_HOME (the settings store), XDG_RUNTIME_DIR
and program folder (a copy of the built program and its data files).
"""
import contextlib
import os
import shutil
import subprocess
import tempfile
import time


class Game:
    def __init__(self, program_dir, stage_lines=None, extra_files=None, env=None):
        self.tmp = tempfile.mkdtemp(prefix="tarvu-win-")
        self.folder = os.path.join(self.tmp, "game")
        os.makedirs(self.folder)
        for name in os.listdir(program_dir):
            src = os.path.join(program_dir, name)
            if os.path.isfile(src) and (name == "tarvu" or name in ("tarvu.dat", "beep.wav", "tarvu.hlp", "tarvu_en.hlp")):
                shutil.copy2(src, os.path.join(self.folder, name))
        if stage_lines is not None:
            with open(os.path.join(self.folder, "tarvu.dat"), "wb") as f:
                f.write(("\r\n".join(stage_lines) + "\r\n").encode())
        for name, data in (extra_files or {}).items():
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(os.path.join(self.home, ".config"))
        self.runtime = os.path.join(self.tmp, "run")
        os.makedirs(self.runtime, mode=0o700)
        self.display = None
        self.xvfb = None
        self.proc = None
        self.extra_env = env or {}
        self.services = []  # what close() stops after the program, the last started first

    # -- X server ---------------------------------------------------------------------------
    def start_x(self):
        # Xvfb picks a free display itself and reports it, so parallel tests never race for one.
        r, w = os.pipe()
        # -noreset: the server would otherwise reset when the last client leaves, and a program
        # started again at once (a test's restart) would find no display.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-noreset", "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp"], pass_fds=(w,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if xvfb.poll() is not None or not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display, self.xvfb = ":" + number.decode().strip(), xvfb

    def env(self):
        e = dict(os.environ)
        # The game speaks the desktop's language; the tests read its Japanese, as under the C
        # locale, whatever the developer's own locale is. A test may ask for another in `env`.
        for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE", "LC_MESSAGES", "LANG"):
            e.pop(k, None)
        e["LC_ALL"] = "C.UTF-8"
        e.update({"DISPLAY": self.display, "HOME": self.home,
                  "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                  "XDG_RUNTIME_DIR": self.runtime})
        e.update(self.extra_env)
        return e

    def settings_path(self):
        return os.path.join(self.home, ".config", "tarvu", "tarvu.conf")

    # -- the program ------------------------------------------------------------------------
    def launch(self):
        """Starts the program without waiting for its window; returns the process."""
        if self.display is None:
            self.start_x()
        self.log = open(os.path.join(self.tmp, "game.log"), "ab")
        return subprocess.Popen([os.path.join(self.folder, "tarvu")], cwd=self.folder,
                                env=self.env(), stdout=self.log, stderr=self.log)

    def start(self):
        self.proc = self.launch()
        self.wid = self.wait_window("Tarvu for Windows")
        self.focus(self.wid)
        time.sleep(0.3)
        return self.wid

    def xdo(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True)
        if check and r.returncode != 0:
            raise RuntimeError("xdotool %s failed: %s" % (args, r.stderr))
        return r.stdout.strip()

    def wait_window(self, name, timeout=15.0):
        end = time.time() + timeout
        while time.time() < end:
            out = self.xdo("search", "--onlyvisible", "--name", name, check=False)
            if out:
                return out.split()[-1]
            if self.proc is not None and self.proc.poll() is not None:
                raise RuntimeError("the game ended before its window appeared")
            time.sleep(0.1)
        raise RuntimeError("window %r did not appear" % name)

    def window_gone(self, name, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if not self.xdo("search", "--onlyvisible", "--name", name, check=False):
                return True
            time.sleep(0.1)
        return False

    def focus(self, wid):
        self.xdo("windowfocus", "--sync", wid)

    def key(self, *keys, pause=0.45):
        """Sends keys one at a time, waiting out each move's 300 ms animation."""
        for k in keys:
            self.xdo("key", k)
            time.sleep(pause)

    def menu(self, rights, downs=0):
        """Alt opens the menu bar on its first title; Right moves along it, Return opens the title
        (or runs a title that is a command), Down and Up move within the open menu."""
        self.focus(self.wid)
        self.key("alt", pause=0.3)
        self.key(*(["Right"] * rights), pause=0.2)
        self.key("Return", pause=0.4)
        if downs:
            self.key(*(["Down"] * downs if downs > 0 else ["Up"] * -downs), pause=0.2)
            self.key("Return", pause=0.4)

    def geometry(self, wid):
        out = self.xdo("getwindowgeometry", "--shell", wid)
        vals = dict(line.split("=") for line in out.splitlines() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def screenshot(self, path=None):
        """Returns (width, height, rgb bytes) of the whole screen; saves a PNG when asked."""
        png = path or os.path.join(self.tmp, "shot.png")
        subprocess.run(["import", "-window", "root", png], env=self.env(), check=True)
        raw = subprocess.run(["/usr/bin/convert", png, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        return Screen(1024, 768, raw)

    def wait_screen(self, ready, timeout=10.0, path=None):
        """Takes screenshots until ready(screen) holds (a loaded machine paints late); returns
        the last one either way."""
        end = time.time() + timeout
        while True:
            shot = self.screenshot(path)
            if ready(shot) or time.time() > end:
                return shot
            time.sleep(0.2)

    def client_origin(self):
        """Screen position of the play field's top-left corner (below the menu bar)."""
        x, y, w, h = self.geometry(self.wid)
        return x, y + h - 288

    def wait_exit(self, timeout=10.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    # -- servers beside the program ------------------------------------------------------------
    def stop_with_game(self, stop):
        """Has close() call `stop` after the program has ended and before the X server goes, so
        that nothing a test started outlives it, however the test ends."""
        self.services.append(stop)

    def start_openbox(self):
        """Starts openbox on the test's X server, with a home of its own (no configuration of the
        machine's user) and no session manager to talk to; returns once it manages the screen."""
        wm_home = os.path.join(self.tmp, "wm-home")
        os.makedirs(wm_home, exist_ok=True)
        wm_env = dict(self.env(), HOME=wm_home, XDG_CONFIG_HOME=os.path.join(wm_home, ".config"))
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=wm_env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop():
            wm.terminate()
            wm.wait()
        self.stop_with_game(stop)
        end = time.time() + 15
        while "_NET_SUPPORTING_WM_CHECK(WINDOW)" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                capture_output=True, text=True).stdout:
            if time.time() > end or wm.poll() is not None:
                raise RuntimeError("openbox did not start")
            time.sleep(0.1)

    def start_sound_server(self, server):
        """Starts `server`, a sound server of the test's own made for this game (with start(),
        close() and the env it serves), and has the program play through it."""
        self.stop_with_game(server.close)
        server.start()
        self.extra_env["PULSE_SERVER"] = server.env["PULSE_SERVER"]
        return server

    def close(self, keep=False):
        self.stop()
        while self.services:
            self.services.pop()()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None
        if not keep:
            shutil.rmtree(self.tmp, ignore_errors=True)


@contextlib.contextmanager
def recording(server, path):
    """Records what the sound server plays into the file `path` while the block runs."""
    server.record(path)
    try:
        yield path
    finally:
        server.stop_recording()


def checker(failures, echo=False):
    """Gives check(cond, what): a failed condition is noted in `failures` (and printed at once when
    `echo` is set), and the condition is returned so that a test can stop on it."""
    def check(cond, what):
        if not cond:
            failures.append(what)
            if echo:
                print("FAIL:", what)
        return cond
    return check


def keep_files(failures):
    """Whether a test's files are kept for a look afterwards: when it failed, or when asked
    (TARVU_KEEP)."""
    return bool(failures) or bool(os.environ.get("TARVU_KEEP"))


def report(failures, folder, success):
    """Prints the outcome of a window test and gives its exit status."""
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures) + "\n  files in " + folder)
        return 1
    print(success)
    return 0


class Screen:
    def __init__(self, w, h, raw):
        self.w, self.h, self.raw = w, h, raw

    def pixel(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.raw[i:i + 3])
