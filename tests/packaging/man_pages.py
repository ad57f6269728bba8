#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Both manual pages format at 80 columns without a word from troff: no line it cannot adjust or
break, no unknown request, under a Japanese and an English locale.

usage: man_pages.py SOURCE_DIR
"""
import os
import subprocess
import sys
from pathlib import Path


def main() -> int:
    packaging = Path(sys.argv[1]) / "packaging"
    faults = []
    for page in ("tarvu.6", "tarvu.ja.6"):
        for locale in ("ja_JP.UTF-8", "en_US.UTF-8"):
            env = dict(os.environ, LANG=locale, LC_ALL=locale, MANWIDTH="80", MAN_KEEP_FORMATTING="")
            env.pop("MANPAGER", None)
            env.pop("PAGER", None)
            r = subprocess.run(["man", "--warnings", "-l", str(packaging / page)], env=env,
                               capture_output=True, text=True)
            if r.returncode != 0 or r.stderr.strip() or not r.stdout.strip():
                faults.append("%s under %s (exit %d):\n%s" % (page, locale, r.returncode, r.stderr))
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
