# SPDX-License-Identifier: MIT
"""Installing into a fresh prefix: the program in <prefix>/games, the files that come with the
game in <prefix>/share/games/tarvu, the menu entry naming the program, the icons of the hicolor
theme, the manual pages and the copyright file."""
import gzip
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
        program = os.path.join(prefix, "games", "tarvu")
        check(os.access(program, os.X_OK), "the program %s is executable" % program)
        data = os.path.join(prefix, "share", "games", "tarvu")
        for name in ("tarvu.dat", "beep.wav", "tarvu.hlp", "tarvu_en.hlp"):
            check(os.path.isfile(os.path.join(data, name)), "the data folder holds %s" % name)
        # The program finds its data folder relative to itself, so that any prefix works; its own
        # folder holds no stage file, or it would take itself for a one-folder program.
        check(os.path.realpath(os.path.join(os.path.dirname(program), "..", "share", "games",
                                            "tarvu")) == os.path.realpath(data),
              "the data folder is ../share/games/tarvu from the program")
        check(not os.path.exists(os.path.join(os.path.dirname(program), "tarvu.dat")),
              "no stage file beside the installed program")

        desktop = os.path.join(prefix, "share", "applications", "tarvu.desktop")
        check(os.path.isfile(desktop), "menu entry installed")
        entries = {}
        if os.path.isfile(desktop):
            with open(desktop, encoding="utf-8") as f:
                lines = f.read().splitlines()
            check(lines[0] == "[Desktop Entry]", "menu entry header")
            entries = dict(l.split("=", 1) for l in lines[1:] if "=" in l)
        check(entries.get("Exec") == '"%s"' % program, "Exec names the program: %r" % entries.get("Exec"))
        check(entries.get("Icon") == "tarvu" and entries.get("Type") == "Application",
              "Icon and Type: %r" % entries)
        validate = shutil.which("desktop-file-validate")
        if validate and os.path.isfile(desktop):
            r = subprocess.run([validate, desktop], capture_output=True, text=True)
            check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: %s" % r.stdout)

        for size in (16, 22, 24, 32, 48, 64, 128, 256):
            icon = os.path.join(prefix, "share", "icons", "hicolor", "%dx%d" % (size, size), "apps",
                                "tarvu.png")
            check(os.path.isfile(icon), "icon %dx%d installed" % (size, size))
            if os.path.isfile(icon):
                with open(icon, "rb") as f:
                    head = f.read(24)
                w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
                check((w, h) == (size, size), "icon %dx%d is that size: %dx%d" % (size, size, w, h))
        svg = os.path.join(prefix, "share", "icons", "hicolor", "scalable", "apps", "tarvu.svg")
        check(os.path.isfile(svg) and open(svg, "rb").read(200).find(b"<svg") >= 0,
              "scalable icon installed")
        metainfo = os.path.join(prefix, "share", "metainfo", "io.github.tarvu.tarvu.metainfo.xml")
        check(os.path.isfile(metainfo), "AppStream metainfo installed")

        # The manual pages in English and Japanese, compressed without a time stamp.
        for lang, word in (("", b"sliding-road"), ("ja", "パズル".encode())):
            page = os.path.join(prefix, "share", "man", lang, "man6", "tarvu.6.gz")
            check(os.path.isfile(page), "manual page %s" % page)
            if os.path.isfile(page):
                with open(page, "rb") as f:
                    raw = f.read()
                check(raw[4:8] == b"\0\0\0\0", "no time stamp in %s" % page)
                check(word in gzip.decompress(raw), "the page reads as expected: %s" % page)
        doc = os.path.join(prefix, "share", "doc", "tarvu")
        check(os.path.isfile(os.path.join(doc, "copyright")), "copyright file installed")
        check(os.path.isfile(os.path.join(doc, "changelog.Debian.gz")), "changelog installed")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if failures:
        return 1
    print("install layout as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
