#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The English catalogue is complete and up to date with the code.

usage: catalogue_check.py LUPDATE SOURCE_DIR

lupdate collects the marked texts of the sources into a copy of translations/tarvu_en.ts, in a
temporary folder; the copy must come out byte for byte the file in the repository (a text added,
changed or dropped in the code shows as a difference). Then every entry must have a finished
translation that keeps the source's %1, %2 ... placeholders, and no Japanese character may be
left in a translation.
"""
import difflib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
from pathlib import Path

JAPANESE = re.compile(r"[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")
PLACEHOLDER = re.compile(r"%\d+")


def main() -> int:
    lupdate, source_dir = sys.argv[1], Path(sys.argv[2])
    catalogue = source_dir / "translations" / "tarvu_en.ts"
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        copy = Path(tmp) / "tarvu_en.ts"
        shutil.copyfile(catalogue, copy)
        subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete",
                        str(source_dir / "src"), "-ts", str(copy)], check=True)
        fresh, stored = copy.read_text(encoding="utf-8"), catalogue.read_text(encoding="utf-8")
        if fresh != stored:
            diff = difflib.unified_diff(stored.splitlines(), fresh.splitlines(), "in the repository",
                                        "from the code", lineterm="")
            faults.append("the catalogue is out of date with the code (run the tarvu_lupdate "
                          "target and translate the new entries):\n" + "\n".join(diff))
    count = 0
    for context in ElementTree.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            count += 1
            source = message.findtext("source") or ""
            translation = message.find("translation")
            text = translation.text if translation is not None else None
            where = f"{name}: {source!r}"
            if translation is None or translation.get("type") or not text:
                faults.append(f"no finished translation: {where}")
                continue
            if sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
                faults.append(f"the placeholders differ: {where} -> {text!r}")
            if JAPANESE.search(text):
                faults.append(f"Japanese left in the translation: {where} -> {text!r}")
    for fault in faults:
        print(fault)
    print(f"{count} entries, {len(faults)} faults")
    return 1 if faults or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
