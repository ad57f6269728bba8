# SPDX-License-Identifier: MIT
"""The real program in a real X window, in folders it must not trust: a game folder others may
write into is said in a box at the start, and nothing at all is written there (no lock, no
record); a folder in place of the lock file, or a lock file hard-linked to another file, is said
in a box too, the linked file left byte-identical, and the game plays on. Where the
test runs as root, the Esc exit also meets a full disk (a small tmpfs holding the settings): a box
says so and the window stays open, the settings file whole."""
import os
import subprocess
import sys
import time

import realwin

# A straight road along the bottom row: four rights leave the board.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"


def main():
    failures = []

    check = realwin.checker(failures)

    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100)
    mounted = None
    try:
        # -- a game folder everyone may write into ---------------------------------------------
        before = sorted(os.listdir(g.folder))
        os.chmod(g.folder, 0o777)
        g.proc = g.launch()
        box = g.wait_window("エラー", timeout=20)
        check(g.proc.poll() is None, "the game waits at the box")
        g.focus(box)
        g.key("Return", pause=0.5)
        g.wid = g.wait_window("Tarvu for Windows")
        g.focus(g.wid)
        g.key("Right", "Right", "Right", "Right", pause=0.6)
        box = g.wait_window("エラー")  # the record cannot be saved there
        g.focus(box)
        g.key("Return", pause=0.5)
        dlg = g.wait_window("おつかれさま")
        g.focus(dlg)
        g.key("Return", pause=0.5)
        check(g.proc.poll() is None, "the game plays on")
        check(sorted(os.listdir(g.folder)) == before,
              "nothing is written into the folder: %s" % sorted(os.listdir(g.folder)))
        g.stop()
        os.chmod(g.folder, 0o700)

        # -- a folder in place of the lock file --------------------------------------------------
        os.mkdir(os.path.join(g.folder, "tarvu.lock"))
        g.proc = g.launch()
        box = g.wait_window("エラー", timeout=20)
        g.focus(box)
        g.key("Return", pause=0.5)
        g.wid = g.wait_window("Tarvu for Windows")
        check(g.proc.poll() is None, "the game plays on without its lock")
        g.stop()
        os.rmdir(os.path.join(g.folder, "tarvu.lock"))

        # -- the lock file hard-linked to the records and to a file outside the folder ---------
        # Deduplicating tools, backups and archives make hard links; the lock's note must never
        # be written through one.
        records = ('"2026/12/20","12:00:00",5,"花子"\r\n' * 100).encode()
        outside = os.path.join(g.tmp, "elsewhere.txt")
        for target, content in ((os.path.join(g.folder, "tarvu.rec"), records),
                                (outside, b"the player's own words\n")):
            with open(target, "wb") as f:
                f.write(content)
            lock = os.path.join(g.folder, "tarvu.lock")
            os.link(target, lock)
            g.proc = g.launch()
            box = g.wait_window("エラー", timeout=20)
            check(g.proc.poll() is None, "the game waits at the box about the hard link")
            g.focus(box)
            g.key("Return", pause=0.5)
            g.wid = g.wait_window("Tarvu for Windows")
            g.stop()
            for name in (target, lock):
                with open(name, "rb") as f:
                    check(f.read() == content, "%s stays byte-identical" % name)
            check(os.stat(lock).st_nlink == 2, "both names are still there")
            os.unlink(lock)
            os.unlink(target)

        # -- the Esc exit on a full disk -----------------------------------------------------------
        if os.geteuid() == 0:
            config = os.path.join(g.home, ".config")
            r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0700", "tarvu-test",
                                config], capture_output=True)
            if r.returncode == 0:
                mounted = config
                os.makedirs(os.path.join(config, "tarvu"), mode=0o700)
                settings = b"[Option]\nBeepSw=0\nPlayerName=" + "花子".encode() + b"\n"
                with open(g.settings_path(), "wb") as f:
                    f.write(settings)
                g.start()
                fd = os.open(os.path.join(config, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
                try:
                    while os.write(fd, b"f" * 4096) > 0:
                        pass
                except OSError:
                    pass
                os.close(fd)
                g.focus(g.wid)
                g.key("Right", pause=0.6)
                g.key("Escape", pause=0.5)
                box = g.wait_window("エラー")
                check(g.proc.poll() is None, "the game stays open at Esc on a full disk")
                with open(g.settings_path(), "rb") as f:
                    check(f.read() == settings, "the settings file stays whole")
                g.focus(box)
                g.key("Return", pause=0.5)
                check(g.proc.poll() is None, "the game still runs after the box")
                g.stop()
            else:
                print("skipped the full disk: cannot mount a tmpfs (%s)" % r.stderr.decode().strip())
        else:
            print("skipped the full disk: mounting needs root")
    except Exception as e:  # a window that never appeared, a program that ended
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        g.stop()
        if mounted:
            subprocess.run(["umount", "-l", mounted])
        g.close(keep=realwin.keep_files(failures))
    return realwin.report(failures, g.tmp,
                          "real window: a folder others may write into and a folder in place of "
                          "the lock are said in a box; nothing is written there; Esc on a full "
                          "disk keeps the game open")


if __name__ == "__main__":
    sys.exit(main())
