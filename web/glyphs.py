#!/usr/bin/env python3
"""The characters the game may draw, for the browser build's font subset.

    glyphs.py SRC_DIR OUT_FILE

Printable ASCII (every number, name and message the game builds at run time), the typographic
marks a text may be cut or joined with, and any other character written in a string of the
game's sources (literally or as a \\u escape).
"""
import pathlib
import re
import sys

EXTRA = "\u2026\u00d7\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u00b7\u2605\u2606\u00a0"

def main():
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(EXTRA)
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".cpp", ".h"):
            continue
        text = f.read_text(encoding="utf-8")
        for literal in re.findall(r'"(?:[^"\\\n]|\\.)*"', text):
            chars |= {c for c in literal if ord(c) > 0x7E}
            chars |= {chr(int(h, 16)) for h in re.findall(r"\\u([0-9a-fA-F]{4})", literal)}
    text = "".join(sorted(chars))
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")

if __name__ == "__main__":
    main()
