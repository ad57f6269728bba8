# SPDX-License-Identifier: MIT
"""Installing into a fresh prefix that the user owns: one program folder with the data files,
the launcher, the menu entry naming it, and the icons of the hicolor theme."""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    build = sys.argv[1]
    tmp = tempfile.mkdtemp(prefix="tarvu-install-")
    prefix = os.path.join(tmp, "my prefix")  # a blank in the path, as in many home folders
    failures = []

    def check(cond, what):
        if not cond:
            failures.append(what)
            print("FAIL:", what)

    try:
        r = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                           capture_output=True, text=True)
        check(r.returncode == 0, "cmake --install: %s" % r.stderr)
        game = os.path.join(prefix, "lib", "tarvu")
        for name in ("tarvu", "tarvu.dat", "beep.wav", "tarvu.hlp"):
            check(os.path.isfile(os.path.join(game, name)), "program folder holds %s" % name)
        check(os.access(os.path.join(game, "tarvu"), os.X_OK), "the program is executable")
        check(os.access(game, os.W_OK), "the program folder is the user's to write")

        launcher = os.path.join(prefix, "bin", "tarvu")
        check(os.access(launcher, os.X_OK), "launcher %s is executable" % launcher)
        # The launcher starts the program folder's program, with the arguments, also when it is
        # reached through a symbolic link. A stand-in program reports how it was started.
        real = os.path.join(game, "tarvu")
        os.rename(real, real + ".real")
        with open(real, "w") as f:
            f.write('#!/bin/sh\necho "$0|$*"\n')
        os.chmod(real, 0o755)
        link = os.path.join(tmp, "tarvu-link")
        os.symlink(launcher, link)
        for start in (launcher, link):
            r = subprocess.run([start, "a b", "c"], capture_output=True, text=True)
            ran = r.stdout.strip().split("|")
            check(len(ran) == 2 and os.path.realpath(ran[0]) == os.path.realpath(real)
                  and ran[1] == "a b c", "launcher at %s starts the program: %r" % (start, r.stdout))
        os.replace(real + ".real", real)

        desktop = os.path.join(prefix, "share", "applications", "tarvu.desktop")
        check(os.path.isfile(desktop), "menu entry installed")
        entries = {}
        if os.path.isfile(desktop):
            with open(desktop, encoding="utf-8") as f:
                lines = f.read().splitlines()
            check(lines[0] == "[Desktop Entry]", "menu entry header")
            entries = dict(l.split("=", 1) for l in lines[1:] if "=" in l)
        check(entries.get("Exec") == '"%s"' % launcher, "Exec names the launcher: %r" % entries.get("Exec"))
        check(entries.get("Icon") == "tarvu" and entries.get("Type") == "Application",
              "Icon and Type: %r" % entries)
        validate = shutil.which("desktop-file-validate")
        if validate and os.path.isfile(desktop):
            r = subprocess.run([validate, desktop], capture_output=True, text=True)
            check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: %s" % r.stdout)

        for size in (32, 48, 64, 128, 256):
            icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                "tarvu.png")
            check(os.path.isfile(icon), "icon %dx%d installed" % (size, size))
            if os.path.isfile(icon):
                with open(icon, "rb") as f:
                    head = f.read(24)
                w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
                check((w, h) == (size, size), "icon %dx%d is that size: %dx%d" % (size, size, w, h))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        return 1
    print("install layout as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
