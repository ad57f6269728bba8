# SPDX-License-Identifier: MIT
"""The real program under an English locale: its window, stage 1 cleared, the completion dialog
in English, and the record file on disk byte for byte the one the same play writes under the C
locale (the program's own Japanese)."""
import os
import re
import sys
import time

import realwin

# A straight road along the bottom row: four rights leave the board.
STAGE = "12,12,12,12,12,12,12,12,12,12,12,12,5,5,5,5,12"
JAPANESE = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")
LOCALE = {"LANGUAGE": "", "LC_MESSAGES": "", "LANG": ""}


def window_names(g):
    """The titles of every visible window of the display."""
    out = g.xdo("search", "--onlyvisible", "--name", "", check=False)
    return [g.xdo("getwindowname", wid, check=False) for wid in out.split()]


def clear_stage_one(locale, completion_title, failures, shots):
    """Plays stage 1 under the locale; returns the record file's bytes and the settings file's."""
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100,
                     env=dict(LOCALE, LC_ALL=locale))
    try:
        g.start()
        g.key("Right", "Right", "Right", "Right", pause=0.6)
        dlg = g.wait_window(completion_title)
        time.sleep(0.5)
        if shots:
            g.screenshot(os.path.join(shots, "completion-%s.png" % locale))
        names = window_names(g)
        x, y, w, h = g.geometry(dlg)
        if (w, h) != (245, 222):
            failures.append("%s: completion dialog size %dx%d, expected 245x222" % (locale, w, h))
        g.focus(dlg)
        g.key("Return", pause=0.5)
        if not g.window_gone(completion_title):
            failures.append("%s: the completion dialog should close on Enter" % locale)
        g.stop()
        with open(os.path.join(g.folder, "tarvu.rec"), "rb") as f:
            record = f.read()
        return record, names
    finally:
        g.close(keep=bool(failures))


def main():
    failures = []
    shots = os.environ.get("TARVU_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    english, names = clear_stage_one("en_US.UTF-8", "Well done", failures, shots)
    for name in names:
        if JAPANESE.search(name):
            failures.append("a window title is Japanese under English: %r" % name)
    if "Tarvu for Windows" not in names:
        failures.append("the main window's title should stay: %r" % names)
    japanese, _ = clear_stage_one("C.UTF-8", "おつかれさま", failures, None)
    # The record holds the minute of the clear; two runs a minute apart differ there only.
    stamp = re.compile(rb'^"\d{4}/\d\d/\d\d","\d\d:\d\d"')
    if stamp.sub(b"", english) != stamp.sub(b"", japanese) or len(english) != len(japanese):
        failures.append("the record files differ:\n  en %r\n  C  %r" % (english[:80], japanese[:80]))
    if not stamp.match(english):
        failures.append("the record should start with yyyy/MM/dd and hh:mm: %r" % english[:40])
    if english != japanese:
        print("note: the two runs cleared the stage in different minutes")
    return realwin.report(failures, "the temporary folders",
                          "english_window: the English game wrote the same record file")


if __name__ == "__main__":
    sys.exit(main())
