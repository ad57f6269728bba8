# SPDX-License-Identifier: MIT
"""The installed program on a fresh account: started with an empty home folder, it makes the
player's data folder (~/.local/share/tarvu, every folder on the way readable by the player
alone), and the position Esc saves lands there; nothing is written beside the program or into the
install's data folder."""
import os
import shutil
import stat
import sys

import realwin

# A straight road along the bottom row: one right is a move, and the stage is not yet cleared.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"


def tree(folder):
    return sorted(os.path.relpath(os.path.join(d, n), folder)
                  for d, dirs, files in os.walk(folder) for n in dirs + files)


def main():
    failures = []
    check = realwin.checker(failures)
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100)
    try:
        # The installed layout: the program in <prefix>/games, what comes with it in the data
        # folder the program finds by its relative path.
        prefix = os.path.join(g.tmp, "prefix")
        program = os.path.join(prefix, "games")
        data = os.path.normpath(os.path.join(program, os.environ["TARVU_DATA_FROM_PROGRAM"]))
        os.makedirs(program)
        os.makedirs(data)
        for name in os.listdir(g.folder):
            target = program if name == "tarvu" else data
            shutil.move(os.path.join(g.folder, name), os.path.join(target, name))
        g.folder = program
        # A fresh account: the home folder is there and empty.
        shutil.rmtree(os.path.join(g.home, ".config"))
        check(os.listdir(g.home) == [], "the home folder starts empty")
        installed = tree(prefix)

        g.start()
        g.key("Right", pause=0.6)
        g.key("Escape", pause=0.2)
        rc = g.wait_exit()
        check(rc == 0, "the program ends at Esc (exit code %r)" % rc)

        player = os.path.join(g.home, ".local", "share", "tarvu")
        for folder in (os.path.join(g.home, ".local"), os.path.join(g.home, ".local", "share"),
                       player):
            mode = stat.S_IMODE(os.stat(folder).st_mode) if os.path.isdir(folder) else None
            check(mode == 0o700, "%s made 0700 (%s)" % (folder, oct(mode) if mode else "missing"))
        position = os.path.join(player, "tarvu.bku")
        saved = b""
        if os.path.isfile(position):
            with open(position, "rb") as f:
                saved = f.read()
        check(saved.startswith(b"1,") and b'"R"' in saved,
              "Esc saved the position in the player's folder: %r" % saved[:80])
        check(tree(prefix) == installed,
              "nothing written beside the program or into the data folder: %s" % tree(prefix))
    except Exception as e:  # a window that never appeared, a program that ended
        failures.append("%s: %s" % (type(e).__name__, e))
    finally:
        g.stop()
        g.close(keep=realwin.keep_files(failures))
    return realwin.report(failures, g.tmp,
                          "real window: the installed program on an empty home makes the "
                          "player's folder 0700 and Esc saves there")


if __name__ == "__main__":
    sys.exit(main())
