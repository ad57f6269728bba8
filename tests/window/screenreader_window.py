# SPDX-License-Identifier: MIT
"""The real game as a screen reader sees it, over a private accessibility bus (AT-SPI), in
Japanese and in English: the board's sixteen cells named as the stage file lays them out, the
labels by what they show, one notification for each move, refusal, stage start and replay, in
order, and the dialogs' focus and default buttons. The arrow keys stay with the main window."""
import os
import shutil
import sys
import tempfile

import a11ybus  # first: it moves the test to the Python that has pyatspi
import realwin

# An empty cell above the start on a road along the bottom row: up and down slide the start's
# tile, up from the second road cell finds grass, left from the start is the edge.
TYPES = [12, 12, 12, 12, 12, 12, 12, 12, 0, 12, 12, 12, 5, 5, 5, 5]
START = 12
STAGE = ",".join(str(t) for t in TYPES) + ",%d" % START
LOCALE = {"LANGUAGE": "", "LC_MESSAGES": "", "LANG": ""}

LANGUAGES = {
    "ja": {
        "locale": "C.UTF-8",
        "tiles": {0: "空きマス", 5: "左右の道", 12: "草地"},
        "cell": "{row}行{column}列: {what}",
        "join": "、",
        "character": "キャラクターがいます",
        "exit": "右に出口",
        "labels": ["面番号: 1", "手数: 0", "記録: なし"],
        "play": ["盤の端です", "上へ滑りました、1手目", "下へ滑りました、2手目",
                 "右へ歩きました、3手目", "上に道がありません", "右へ歩きました、4手目",
                 "右へ歩きました、5手目", "出口から盤を出ました、6手目"],
        "close": "閉 じ る",
        "retry": "面番号 1、0手、記録 6手",
        "walk": "右へ歩きました、1手目",
        "replay": ["面番号 1の再現を始めます", "右へ歩きました、1手目、再現が終わりました"],
        "menus": {"retry": ("ファイル", "やり直し"), "choose": ("ファイル", "任意の面へ"),
                  "replay": ("再現", "開始"), "next": ("ファイル", "次の面へ")},
        "question": "現在の面をクリアしてよいですか？",
        "settings": "設定", "player name": "プレイヤー名：",
        "version": ("ヘルプ", "バージョン"), "version close": "閉じる",
        "stage list": " 面の読み込み", "ok": "O K", "cancel": "Cancel",
    },
    "en": {
        "locale": "en_US.UTF-8",
        "tiles": {0: "empty cell", 5: "road from left to right", 12: "grass"},
        "cell": "row {row}, column {column}: {what}",
        "join": ", ",
        "character": "the character is here",
        "exit": "exit to the right",
        "labels": ["Stage: 1", "Moves: 0", "Record: none"],
        "play": ["the edge of the board", "slid up, move 1", "slid down, move 2",
                 "walked right, move 3", "no road upwards", "walked right, move 4",
                 "walked right, move 5", "left the board through the exit, move 6"],
        "close": "Close",
        "retry": "Stage 1, 0 moves, record 6 moves",
        "walk": "walked right, move 1",
        "replay": ["replay of stage 1 started", "walked right, move 1, replay ended"],
        "menus": {"retry": ("File", "Retry"), "choose": ("File", "Choose Stage"),
                  "replay": ("Replay", "Start"), "next": ("File", "Next Stage")},
        "question": None,
        "settings": "Settings", "player name": "Player name:",
        "version": ("Help", "Version"), "version close": "Close",
        "stage list": "Choose Stage", "ok": "OK", "cancel": "Cancel",
    },
}
KEYS = ["Left", "Up", "Down", "Right", "Up", "Right", "Right", "Right"]


def cell_names(lang, types, character):
    names = []
    for cell, t in enumerate(types):
        what = lang["tiles"][t]
        if cell == character:
            what += lang["join"] + lang["character"]
        if cell == 15:
            what += lang["join"] + lang["exit"]
        names.append(lang["cell"].format(row=cell // 4 + 1, column=cell % 4 + 1, what=what))
    return names


def run_command(g, bus, title, item=None):
    """Runs a menu command with the keys, as a blind player does: Alt, then Right to the title,
    Return, then Down to the item and Return, each step once the screen reader has been told
    where the focus went. Without an item the title is the command."""
    def step(key):
        seen = len(bus.focused())
        g.xdo("key", key)
        if not bus.wait(lambda: len(bus.focused()) > seen, timeout=5):
            raise RuntimeError("the focus did not move on %s in the menus" % key)
        return bus.focused()[-1].name

    g.focus(g.wid)
    name = step("alt")
    for _ in range(6):
        if name == title:
            break
        name = step("Right")
    if item is None:
        g.xdo("key", "Return")
        return
    name = step("Return")
    for _ in range(10):
        if name == item:
            break
        name = step("Down")
    if name != item:
        raise RuntimeError("no menu item %r under %r" % (item, title))
    g.xdo("key", "Return")


def play(bus, code, check):
    lang = LANGUAGES[code]
    at = bus.pyatspi
    g = realwin.Game(os.environ["TARVU_PROGRAM_DIR"], stage_lines=[STAGE] * 100,
                     env=dict(LOCALE, LC_ALL=lang["locale"], **bus.env()))
    failed_before = len(check.failures)
    try:
        g.start()
        app = bus.application()
        if not check(app is not None, "%s: the game is not on the accessibility bus" % code):
            return
        table = bus.find(app, at.ROLE_TABLE)
        if not check(table is not None, "%s: no board table in the accessible tree" % code):
            return

        def cells():
            return [table.getChildAtIndex(k).name for k in range(table.childCount)]

        def board_is(names, what):
            # The names are asked for afresh: a screen reader reads them when the player looks.
            ok = bus.wait(lambda: cells() == names, timeout=5)
            check(ok, "%s: %s: the cells read %r, not %r" % (code, what, cells(), names))

        check(table.childCount == 16, "%s: %d cells, not 16" % (code, table.childCount))
        grid = table.queryTable()
        check((grid.nRows, grid.nColumns) == (4, 4), "%s: the table is not 4 x 4" % code)
        check(grid.getAccessibleAt(3, 3).name == cell_names(lang, TYPES, START)[15],
              "%s: row 4, column 4 of the table is not the exit cell" % code)
        board_is(cell_names(lang, TYPES, START), "at the start")
        panel = table.parent
        labels = [c.name for c in panel if c.getRole() == at.ROLE_LABEL]
        check(labels[:3] == lang["labels"], "%s: the labels read %r" % (code, labels))
        # The pictures are no part of the tree.
        check(bus.find(app, at.ROLE_IMAGE) is None, "%s: an unnamed picture in the tree" % code)

        # The walk, the slides, the refusals and the exit, each read once it has been shown.
        for k, (key, said) in enumerate(zip(KEYS, lang["play"])):
            g.focus(g.wid)
            g.xdo("key", key)
            heard = bus.wait(lambda: len(bus.notifications()) > k)
            if not check(heard, "%s: nothing said after %s (heard %r)"
                         % (code, key, bus.notifications())):
                return
            if k == 1:
                after = list(TYPES)
                after[8], after[12] = 5, 0
                board_is(cell_names(lang, after, 8), "after the slide up")
        check(bus.notifications() == lang["play"],
              "%s: the play was read as %r" % (code, bus.notifications()))

        # The completion dialog: the focus, as a screen reader is told it, is on its default
        # button.
        def close_focused():
            return any(f.getRole() == at.ROLE_PUSH_BUTTON and f.name == lang["close"]
                       for f in bus.focused())
        if check(bus.wait(close_focused), "%s: the completion dialog's %s button never had "
                 "the focus (%r)" % (code, lang["close"], [f.name for f in bus.focused()])):
            button = [f for f in bus.focused() if f.name == lang["close"]][-1]
            check(button.getState().contains(at.STATE_IS_DEFAULT),
                  "%s: %s is not said to be the default button" % (code, lang["close"]))
        g.xdo("key", "Return")
        g.wait_window("Tarvu for Windows")
        heard = len(bus.notifications())

        # Retry from the menu: the stage's start, with the record just made.
        run_command(g, bus, *lang["menus"]["retry"])
        check(bus.wait(lambda: len(bus.notifications()) > heard),
              "%s: the retried stage was not said" % code)
        check(bus.notifications()[heard:] == [lang["retry"]],
              "%s: the retry was read as %r" % (code, bus.notifications()[heard:]))
        board_is(cell_names(lang, TYPES, START), "after the retry")

        # The stage list: the focus on the list, OK the default button; Cancel leaves it (Esc
        # does not close this list).
        focus_seen = len(bus.focused())
        run_command(g, bus, *lang["menus"]["choose"])
        check(bus.wait(lambda: any(f.getRole() in (at.ROLE_LIST, at.ROLE_LIST_ITEM)
                                   for f in bus.focused()[focus_seen:])),
              "%s: the stage list did not take the focus" % code)
        dialog = bus.find(app, at.ROLE_DIALOG)
        ok = dialog and bus.find(dialog, at.ROLE_PUSH_BUTTON, lang["ok"])
        check(ok is not None and ok.getState().contains(at.STATE_IS_DEFAULT),
              "%s: the stage list's %s is not said to be the default button" % (code, lang["ok"]))
        cancel = dialog and bus.find(dialog, at.ROLE_PUSH_BUTTON, lang["cancel"])
        check(cancel is not None, "%s: the stage list has no %s button" % (code, lang["cancel"]))
        cancel.queryAction().doAction(0)
        g.window_gone(lang["stage list"], timeout=5)

        # One move, then its replay: its start, then its move and its end in one notification.
        heard = len(bus.notifications())
        g.focus(g.wid)
        g.xdo("key", "Right")
        check(bus.wait(lambda: len(bus.notifications()) > heard),
              "%s: the walk was not said" % code)
        run_command(g, bus, *lang["menus"]["replay"])
        check(bus.wait(lambda: len(bus.notifications()) >= heard + 3),
              "%s: the replay was not said (%r)" % (code, bus.notifications()[heard:]))
        check(bus.notifications()[heard:] == [lang["walk"]] + lang["replay"],
              "%s: the replay was read as %r" % (code, bus.notifications()[heard:]))

        # The clear confirmation before the next stage: the focus on Yes, the default button.
        focus_seen, heard = len(bus.focused()), len(bus.notifications())
        run_command(g, bus, *lang["menus"]["next"])

        def yes_focused():
            return any(f.getRole() == at.ROLE_PUSH_BUTTON
                       and f.getState().contains(at.STATE_IS_DEFAULT)
                       for f in bus.focused()[focus_seen:])
        check(bus.wait(yes_focused), "%s: the question's default button never had the focus "
              "(%r)" % (code, [f.name for f in bus.focused()[focus_seen:]]))
        box = bus.find(app, at.ROLE_ALERT) or bus.find(app, at.ROLE_DIALOG)
        if lang["question"]:
            check(box is not None and bus.find(box, at.ROLE_LABEL, lang["question"]) is not None,
                  "%s: the question is not read in its box" % code)
        g.xdo("key", "Escape")  # No: the stage stays, and nothing is said
        g.window_gone("確　認" if code == "ja" else "Confirm", timeout=5)
        check(bus.notifications()[heard:] == [],
              "%s: No said %r" % (code, bus.notifications()[heard:]))

        # The settings: the focus on the player's name, named by its label. No button is the
        # default there (Enter presses only the button with the focus), and a screen reader is
        # told none; Tab reaches Cancel.
        focus_seen = len(bus.focused())
        run_command(g, bus, lang["settings"])
        check(bus.wait(lambda: any(f.getRole() in (at.ROLE_TEXT, at.ROLE_ENTRY)
                                   and f.name == lang["player name"]
                                   for f in bus.focused()[focus_seen:])),
              "%s: the settings' name field was not read as %r (%r)"
              % (code, lang["player name"], [f.name for f in bus.focused()[focus_seen:]]))
        dialog = bus.find(app, at.ROLE_DIALOG)
        buttons = at.utils.findAllDescendants(dialog, lambda o: o.getRole() == at.ROLE_PUSH_BUTTON) \
            if dialog else []
        check(buttons and not any(b.getState().contains(at.STATE_IS_DEFAULT) for b in buttons),
              "%s: the settings are said to have a default button" % code)
        for _ in range(15):
            if bus.focused()[-1].name == "Cancel":
                break
            seen = len(bus.focused())
            g.xdo("key", "Tab")
            bus.wait(lambda: len(bus.focused()) > seen, timeout=5)
        check(bus.focused()[-1].name == "Cancel", "%s: Tab did not reach Cancel" % code)
        g.xdo("key", "Return")

        # The version dialog: the focus on its default button.
        focus_seen = len(bus.focused())
        run_command(g, bus, *lang["version"])
        check(bus.wait(lambda: any(f.getRole() == at.ROLE_PUSH_BUTTON
                                   and f.name == lang["version close"]
                                   and f.getState().contains(at.STATE_IS_DEFAULT)
                                   for f in bus.focused()[focus_seen:])),
              "%s: the version dialog's default button did not have the focus" % code)
        g.xdo("key", "Return")
    finally:
        g.close(keep=len(check.failures) > failed_before)
        del bus.events[:]


def main():
    failures = []
    check = realwin.checker(failures, echo=True)
    check.failures = failures
    runtime = tempfile.mkdtemp(prefix="tarvu-a11y-")
    os.chmod(runtime, 0o700)
    bus = a11ybus.Bus(runtime)
    try:
        for code in ("ja", "en"):
            play(bus, code, check)
    finally:
        bus.stop()
        shutil.rmtree(runtime, ignore_errors=True)
    return realwin.report(failures, runtime, "screen reader: the board, the labels, every move "
                          "read in order and the dialogs' focus, in Japanese and English")


if __name__ == "__main__":
    sys.exit(main())
