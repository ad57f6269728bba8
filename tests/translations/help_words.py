#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The English help names the screens' texts as the screens show them.

usage: help_words.py SOURCE_DIR

Every text the English help quotes (in "..." or “...”) and every command in its tables of
commands must be a translation in the English catalogue, unless it names one of the help's own
sections or is one of the few quoted words that are no screen text (listed below). The help's
table of Japanese captions must give, for each Japanese caption, the English the catalogue gives
it. A player following the help then finds each command under the name the help uses.
"""
import html
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# Quoted in the help, but no text of the game's own windows: the solution files' mark and name,
# the C locale, the MS-DOS game's name, the English of the stored word 不明, and the exit's tag,
# which is lettered in the board's picture.
NOT_SCREEN_TEXTS = {"*", "C", "Tarvu", "tarvu.", "unknown", "GOAL"}
# Japanese captions of the table that are no catalogue entry: Qt's own buttons, and the player
# name stored in the files in every language.
NOT_IN_CATALOGUE = {"はい", "いいえ", "不明"}


def normal(text):
    """A screen text as the help would quote it: no accelerator mark, no blanks around it."""
    return text.replace("&", "").strip()


def no_blanks(text):
    return re.sub(r"[ \u3000]", "", text)


def template_pattern(translations):
    """One pattern for a screen text made of catalogue texts: the notices a screen reader speaks
    are put together from several entries joined by commas, each with its numbers filled in."""
    parts = []
    for text in translations:
        pieces = re.split(r"%\d", text)
        if len(pieces) < 2 or not "".join(pieces).strip(" ,.:"):
            continue  # no placeholder, or nothing but placeholders: it would match anything
        parts.append(".+?".join(re.escape(piece) for piece in pieces))
    one = "(?:%s)" % "|".join(sorted(parts, key=len, reverse=True))
    fixed = "(?:%s)" % "|".join(re.escape(t) for t in sorted(translations, key=len, reverse=True) if t)
    piece = "(?:%s|%s)" % (one, fixed)
    return re.compile(r"%s(?:, %s)*" % (piece, piece))


def plain(fragment):
    return html.unescape(re.sub(r"<[^>]+>", "", fragment))


def main() -> int:
    source_dir = Path(sys.argv[1])
    catalogue = ElementTree.parse(source_dir / "translations" / "tarvu_en.ts").getroot()
    english = set()
    by_japanese = {}
    for message in catalogue.iter("message"):
        src = message.findtext("source") or ""
        tr = normal(message.findtext("translation") or "")
        english.add(tr)
        by_japanese.setdefault(no_blanks(src), set()).add(tr)
    # Qt's standard buttons, which the game's boxes show in the player's language.
    english |= {"OK", "Cancel", "Yes", "No", "Close"}

    help_text = (source_dir / "data" / "tarvu_en.hlp").read_text(encoding="utf-8")
    headings = {plain(h).strip() for h in re.findall(r"<h[1-4][^>]*>(.*?)</h[1-4]>", help_text)}
    headings |= {re.sub(r"^\d+\.\s*", "", h) for h in headings}
    faults = []

    quoted = [a or b for a, b in re.findall(r'"([^"\n]+)"|“([^”\n]+)”', plain(help_text))]
    for table in re.findall(r"<table[^>]*>(.*?)</table>", help_text, re.S):
        rows = re.findall(r"<tr>(.*?)</tr>", table, re.S)
        if rows and plain(rows[0]).strip().startswith("Command"):
            quoted += [plain(re.findall(r"<td[^>]*>(.*?)</td>", r, re.S)[0]).strip()
                       for r in rows[1:]]
    filled = template_pattern(english)
    for text in quoted:
        if text in english or text in headings or text in NOT_SCREEN_TEXTS:
            continue
        if filled.fullmatch(text) and re.search(r"\d", text):
            continue
        faults.append("the help quotes %r, which no screen shows" % text)

    words = re.search(r'<table id="words"[^>]*>(.*?)</table>', help_text, re.S)
    if not words:
        faults.append("the help has no table of Japanese captions (id=\"words\")")
    else:
        for row in re.findall(r"<tr>(.*?)</tr>", words.group(1), re.S)[1:]:
            cells = [plain(c).strip() for c in re.findall(r"<td[^>]*>(.*?)</td>", row, re.S)]
            japanese, given = cells[0].split(" / "), cells[1].split(" / ")
            if len(japanese) != len(given):
                faults.append("caption row %r does not pair its words" % cells)
                continue
            for ja, en in zip(japanese, given):
                if ja in NOT_IN_CATALOGUE:
                    continue
                known = by_japanese.get(no_blanks(ja))
                if not known:
                    faults.append("caption %r is no text of the catalogue" % ja)
                elif en not in known:
                    faults.append("caption %r: the help says %r, the screens %s"
                                  % (ja, en, sorted(known)))
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
