# SPDX-License-Identifier: MIT
"""The Debian package from install to removal: lintian finds no error; its dependencies bring the
desktop's event-sound library with its PulseAudio driver and none of the video stack (Qt
Multimedia, FFmpeg, GStreamer); apt-get installs it; the menu entry validates; /usr/games/tarvu,
started under Xvfb by an unprivileged user with a fresh home, clears stage 1 from the keyboard,
closes the completion dialog and leaves with Esc, keeping its record and saved position in
~/.local/share/tarvu and writing nothing under /usr; the next start resumes the position; apt-get
removes the package again.

Usage: deb_install.py PACKAGE.deb   (as root, or as a user with sudo)"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import realwin  # noqa: E402

PLAYER = 65534  # nobody: permissions stop it, as they stop a player
STRAIGHT_ROAD = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"
WHITE = (255, 255, 255)
METAINFO = "/usr/share/metainfo/io.github.tarvu.tarvu.metainfo.xml"


def sudo():
    return [] if os.geteuid() == 0 else ["sudo"]


class InstalledGame(realwin.Game):
    """The installed program, run as the unprivileged player with a home of its own."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="tarvu-deb-")
        os.chmod(self.tmp, 0o755)
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        for d in (self.home, self.runtime):
            os.chown(d, PLAYER, PLAYER)
        self.folder = self.home
        self.display = self.xvfb = self.proc = None
        self.extra_env = {}
        self.services = []

    def env(self):
        e = super().env()
        # The defaults: no XDG_CONFIG_HOME or XDG_DATA_HOME, so ~/.config and ~/.local/share.
        for k in ("XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            e.pop(k, None)
        e.update({"USER": "nobody", "LOGNAME": "nobody", "PATH": "/usr/bin:/bin:/usr/games"})
        return e

    def launch(self):
        if self.display is None:
            self.start_x()
        self.log = open(os.path.join(self.tmp, "game.log"), "ab")
        as_player = ["setpriv", "--reuid=%d" % PLAYER, "--regid=%d" % PLAYER, "--clear-groups"]
        return subprocess.Popen(as_player + ["/usr/games/tarvu"], cwd=self.home, env=self.env(),
                                stdout=self.log, stderr=self.log)

    def settings_path(self):
        return os.path.join(self.home, ".config", "tarvu", "tarvu.conf")


def files_under(top):
    found = set()
    for root, dirs, files in os.walk(top):
        for name in files + dirs:
            found.add(os.path.join(root, name))
    return found


def main():
    deb = os.path.abspath(sys.argv[1])
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)
            print("FAIL:", what)
        return cond

    # -- lintian: no error; the warnings are printed for the record --------------------------------
    r = subprocess.run(["lintian", "--fail-on", "error", "--no-tag-display-limit", deb],
                       capture_output=True, text=True)
    print("lintian:\n" + (r.stdout.strip() or "(nothing to say)"))
    check(r.returncode == 0, "lintian reports errors")

    # -- dependencies: the desktop's event sounds, and no video stack ------------------------------
    fields = {}
    for name in ("Depends", "Recommends", "Suggests"):
        r = subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True)
        fields[name] = [d.strip().split()[0] for d in r.stdout.replace("|", ",").split(",")
                        if d.strip()]
    print("Depends: %s\nRecommends: %s" % (", ".join(fields["Depends"]),
                                           ", ".join(fields["Recommends"])))
    video = [d for d in fields["Depends"] + fields["Recommends"] if d == "libqt6multimedia6"
             or d.startswith(("libavcodec", "libavformat", "libgstreamer"))]
    check(not video, "the package pulls in the video stack: %s" % video)
    check("libcanberra0" in fields["Recommends"],
          "the package recommends the event-sound library")
    # The PulseAudio driver depends on a sound server; recommended, it would bring PulseAudio
    # onto a system without one.
    check("libcanberra-pulse" not in fields["Depends"] + fields["Recommends"] and
          "libcanberra-pulse" in fields["Suggests"],
          "the event-sound library's PulseAudio driver is suggested, not recommended")
    r = subprocess.run(["dpkg-deb", "-f", deb, "Description"], capture_output=True, text=True)
    check("English" in r.stdout and "screens are in Japanese." not in r.stdout,
          "the description says the game speaks English too: %r" % r.stdout)

    # -- install -----------------------------------------------------------------------------------
    r = subprocess.run(sudo() + ["apt-get", "install", "-y", "-qq", deb], capture_output=True,
                       text=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    if not check(r.returncode == 0, "apt-get install: %s" % r.stderr[-2000:]):
        return realwin.report(failures, "", "")
    g = InstalledGame()
    try:
        for path in ["/usr/games/tarvu", "/usr/share/games/tarvu/tarvu.dat",
                     "/usr/share/games/tarvu/beep.wav", "/usr/share/games/tarvu/tarvu.hlp",
                     "/usr/share/games/tarvu/tarvu_en.hlp",
                     "/usr/share/applications/tarvu.desktop", "/usr/share/man/man6/tarvu.6.gz",
                     "/usr/share/man/ja/man6/tarvu.6.gz", "/usr/share/doc/tarvu/copyright",
                     METAINFO, "/usr/share/icons/hicolor/scalable/apps/tarvu.svg"] + [
                     "/usr/share/icons/hicolor/%dx%d/apps/tarvu.png" % (n, n)
                     for n in (16, 22, 24, 32, 48, 64, 128, 256)]:
            check(os.path.exists(path), "the package installs %s" % path)
        r = subprocess.run(["desktop-file-validate", "/usr/share/applications/tarvu.desktop"],
                           capture_output=True, text=True)
        check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: %s" % r.stdout)
        # What software centres read, as installed; not even a pedantic remark.
        r = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", METAINFO],
                           capture_output=True, text=True)
        check(r.returncode == 0 and "pedantic" not in r.stdout,
              "appstreamcli validate: %s" % r.stdout)
        with open("/usr/share/games/tarvu/tarvu.dat") as f:
            check(f.readline().strip() == STRAIGHT_ROAD, "stage 1 is the straight road")

        usr_before = files_under("/usr/games") | files_under("/usr/share/games")
        marker = os.path.join(g.tmp, "marker")
        open(marker, "w").close()
        time.sleep(1.1)  # modification times are compared to the second on some file systems

        # -- first start: clear stage 1, close the dialog, leave with Esc --------------------------
        g.start()
        g.key("Right", "Right", "Right", "Right", pause=0.6)
        dlg = g.wait_window("おつかれさま")
        g.focus(dlg)
        g.key("Return", pause=0.5)
        check(g.window_gone("おつかれさま"), "the completion dialog closes on Enter")
        g.focus(g.wid)
        g.key("Escape", pause=0.2)
        rc = g.wait_exit()
        check(rc == 0, "Esc ends the program (exit code %r)" % rc)

        data = os.path.join(g.home, ".local", "share", "tarvu")
        for name in ("tarvu.rec", "tarvu.bku"):
            path = os.path.join(data, name)
            check(os.path.isfile(path) and os.stat(path).st_uid == PLAYER,
                  "%s is in the player's data folder" % name)
        if os.path.isdir(data):
            check(os.stat(data).st_mode & 0o777 == 0o700, "the player's data folder is 0700")
        with open(os.path.join(data, "tarvu.bku"), "rb") as f:
            check(f.read().startswith(b"1,4,"), "the saved position is stage 1 after 4 moves")
        check(not os.path.exists(os.path.join(data, "tarvu.lock")), "the lock goes with the game")
        written = subprocess.run(["find", "/usr", "-xdev", "-newer", marker], capture_output=True,
                                 text=True).stdout.split()
        check(not written, "nothing written under /usr: %r" % written[:10])
        check(files_under("/usr/games") | files_under("/usr/share/games") == usr_before,
              "no file appeared under /usr/games or /usr/share/games")

        # -- second start: the position is resumed --------------------------------------------------
        c = configparser.ConfigParser()
        c.read(g.settings_path())
        check(c.get("Panic", "taihenda", fallback=None) == "1", "the resume flag is set after Esc")
        g.start()
        ox, oy = g.client_origin()
        shot = g.wait_screen(lambda s: any(s.pixel(ox + x, oy + y) == WHITE
                                           for x in range(282, 372) for y in range(132, 186)))
        # A normal start would open stage 2, which has no record; the resumed stage 1 shows its
        # record's time, count and name in white.
        check(any(shot.pixel(ox + x, oy + y) == WHITE for x in range(282, 372)
                  for y in range(132, 186)), "the resumed stage shows its record")
        c = configparser.ConfigParser()
        c.read(g.settings_path())
        check(c.get("Panic", "taihenda", fallback=None) == "0", "the resume flag is reset")
        if os.environ.get("TARVU_SHOT_DIR"):
            g.screenshot(os.path.join(os.environ["TARVU_SHOT_DIR"], "installed-resumed.png"))
        g.stop()
    except Exception as e:  # a window that never appeared, a program that ended
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        g.close(keep=bool(failures))
        r = subprocess.run(sudo() + ["apt-get", "remove", "--purge", "-y", "-qq", "tarvu"],
                           capture_output=True, text=True,
                           env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        check(r.returncode == 0, "apt-get remove: %s" % r.stderr[-2000:])
        for path in ("/usr/games/tarvu", "/usr/share/games/tarvu",
                     "/usr/share/applications/tarvu.desktop", METAINFO):
            check(not os.path.exists(path), "removing the package removes %s" % path)
    return realwin.report(failures, g.tmp, "the package installs, plays, resumes and uninstalls cleanly")


if __name__ == "__main__":
    sys.exit(main())
