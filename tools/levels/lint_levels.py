#!/usr/bin/env python3
"""Checks the level maps (assets/mapdataN.txt) and the starting-ball table
(assets/ball_starting.txt).

The maps are parsed exactly as the game reads them: split at '.', section 0 =
piece codes, section 1 = numbers, each split at ',', tokens taken from the last
to the first (the last token is cell 0), tokens that are not a 32-bit decimal
integer (surrounding white space allowed) dropped, 72 zeros appended.

On top of that it checks that the text says what its author meant: no token is
dropped, both sections have the same length, whole rows of 9 on every text line,
known piece codes only, a number of at least 1 on every brick and 0 elsewhere.

Usage: lint_levels.py [--draw] [ASSETS_DIR]   (default: ../../assets next to this file)
  --draw  also prints every board rebuilt from the parsed cell lists, highest row
          first, leftmost column first (code:number, '.' for empty)
Exit status 1 with a message naming file and token on the first kind of fault.
"""

import os
import re
import sys

COLUMNS = 9
APPENDED_ZEROS = 72
GRID_CELLS = 81
MIN_BALL_LINES = 600

BRICK_CODES = set(range(1, 11))
SPECIAL_CODES = {18, 19, 20, 21, 24}
KNOWN_CODES = {0} | BRICK_CODES | SPECIAL_CODES

CODE_NAMES = {
    1: "square",
    2: "double square",
    3: "triangle bottom-left",
    4: "triangle bottom-right",
    5: "triangle top-right",
    6: "triangle top-left",
    7: "horizontal bomb",
    8: "vertical bomb",
    9: "cross bomb",
    10: "square bomb",
    18: "horizontal laser",
    19: "vertical laser",
    20: "cross laser",
    21: "extra ball",
    24: "rotator",
}

# White space the game's integer parse tolerates around the digits.
_INT_TOKEN = re.compile(r"^[ \t\r\n\v\f]*([+-]?[0-9]+)[ \t\r\n\v\f]*$")


class MapError(Exception):
    pass


def parse_int_token(token):
    """The game's token parse: an int, or None for a token it skips."""
    match = _INT_TOKEN.match(token)
    if not match:
        return None
    value = int(match.group(1))
    if value < -2**31 or value > 2**31 - 1:
        return None
    return value


def parse_section(text):
    """One section as the game builds its list: cell order (last token first),
    72 zeros appended. Also returns the skipped tokens (index in text order)."""
    tokens = text.split(",")
    cells = []
    skipped = []
    for index in range(len(tokens) - 1, -1, -1):
        value = parse_int_token(tokens[index])
        if value is None:
            skipped.append((index, tokens[index]))
        else:
            cells.append(value)
    skipped.reverse()
    return cells + [0] * APPENDED_ZEROS, skipped


def parse_map(text):
    """Returns (keys, values, skipped_codes, skipped_numbers, sections) the way
    the game would; keys/values include the 72 appended zeros."""
    sections = text.split(".")
    if len(sections) < 2:
        raise MapError("no '.' between the code and the number section")
    keys, skipped_keys = parse_section(sections[0])
    values, skipped_values = parse_section(sections[1])
    return keys, values, skipped_keys, skipped_values, sections


def show(token):
    return repr(token)


def check_map(path):
    """Parses and validates one map; returns its summary. Raises MapError."""
    name = os.path.basename(path)
    with open(path, "rb") as handle:
        raw = handle.read()
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError as error:
        raise MapError(f"{name}: not plain ASCII at byte {error.start}")
    if "\r" in text:
        raise MapError(f"{name}: carriage return found; use line feeds only")

    keys, values, skipped_keys, skipped_values, sections = parse_map(text)
    if len(sections) > 2:
        raise MapError(f"{name}: more than one '.'; text after the second is ignored "
                       f"by the game: {show(sections[2][:40])}")
    for label, skipped in (("code", skipped_keys), ("number", skipped_values)):
        if skipped:
            index, token = skipped[0]
            raise MapError(f"{name}: {label} section token #{index + 1} {show(token)} "
                           f"is not an integer; the game would skip it and shift "
                           f"every earlier cell ({len(skipped)} such token(s))")

    count = len(keys) - APPENDED_ZEROS
    if len(values) != len(keys):
        raise MapError(f"{name}: {count} codes but {len(values) - APPENDED_ZEROS} numbers")
    if count % COLUMNS:
        raise MapError(f"{name}: {count} cells, not whole rows of {COLUMNS}")
    if count < GRID_CELLS:
        raise MapError(f"{name}: {count} cells; fewer than {GRID_CELLS} puts the map's rows "
                       f"at the bottom of the board")

    # Layout: every text line of a section holds one whole row.
    for label, section in (("code", sections[0]), ("number", sections[1])):
        for line_number, line in enumerate(section.strip("\n").split("\n"), 1):
            tokens = [t for t in line.split(",") if t.strip()]
            if len(tokens) != COLUMNS:
                raise MapError(f"{name}: {label} section line {line_number} holds "
                               f"{len(tokens)} tokens, not {COLUMNS}: {show(line)}")

    counts = {}
    total_numbers = 0
    total_hits = 0
    for cell in range(count):
        code, number = keys[cell], values[cell]
        row, column = divmod(cell, COLUMNS)
        where = f"cell {cell} (map line {count // COLUMNS - row}, token {COLUMNS - column})"
        if code not in KNOWN_CODES:
            raise MapError(f"{name}: {where}: code {code} is not a piece code")
        if code in BRICK_CODES:
            if number < 1:
                raise MapError(f"{name}: {where}: brick code {code} with number {number}")
            total_numbers += number
            total_hits += 2 * number if code == 2 else number
        elif number != 0:
            raise MapError(f"{name}: {where}: code {code} carries number {number}; "
                           f"it would have no effect")
        if code:
            counts[code] = counts.get(code, 0) + 1
    if not any(code in BRICK_CODES for code in keys):
        raise MapError(f"{name}: no brick at all")

    return {
        "keys": keys[:count],
        "values": values[:count],
        "cells": count,
        "rows": count // COLUMNS,
        "non_zero": sum(counts.values()),
        "counts": counts,
        "total_numbers": total_numbers,
        "total_hits": total_hits,
    }


def check_ball_table(path):
    name = os.path.basename(path)
    with open(path, "rb") as handle:
        text = handle.read().decode("ascii")
    if "\r" in text:
        raise MapError(f"{name}: carriage return found; use line feeds only")
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        if not re.fullmatch(r"[0-9]+", line):
            hint = " (a line feed at the end of the file makes an empty last line)" \
                if line == "" and number == len(lines) else ""
            raise MapError(f"{name}: line {number} {show(line)} is not a decimal integer{hint}")
        if int(line) < 1:
            raise MapError(f"{name}: line {number}: level {number} starts with {line} balls")
    if len(lines) < MIN_BALL_LINES:
        raise MapError(f"{name}: {len(lines)} lines, want at least {MIN_BALL_LINES}")
    return [int(line) for line in lines]


def map_files(assets):
    found = []
    for entry in os.listdir(assets):
        match = re.fullmatch(r"mapdata([1-9][0-9]*)\.txt", entry)
        if match:
            found.append((int(match.group(1)), os.path.join(assets, entry)))
        elif entry.startswith("mapdata"):
            raise MapError(f"{entry}: not named mapdata<level>.txt without leading zeros")
    return sorted(found)


def draw(keys, values):
    """The board as the grid places it: cell k in row k // 9, column k % 9, with
    column 0 on the right and row 0 at the bottom."""
    lines = []
    for row in range(len(keys) // COLUMNS - 1, -1, -1):
        cells = []
        for column in range(COLUMNS - 1, -1, -1):
            cell = row * COLUMNS + column
            code, number = keys[cell], values[cell]
            cells.append("." if code == 0 else f"{code}:{number}" if number else str(code))
        lines.append("  " + " ".join(f"{c:>5}" for c in cells))
    return "\n".join(lines)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    args = [a for a in argv[1:] if a != "--draw"]
    drawing = "--draw" in argv[1:]
    assets = args[0] if args else os.path.join(here, "..", "..", "assets")
    try:
        balls = check_ball_table(os.path.join(assets, "ball_starting.txt"))
        levels = map_files(assets)
        if not levels:
            raise MapError(f"no mapdataN.txt in {assets}")
        expected = list(range(1, len(levels) + 1))
        if [level for level, _ in levels] != expected:
            raise MapError(f"levels are not numbered 1 to {len(levels)} without gaps")
        print(f"ball_starting.txt: {len(balls)} lines; levels 1-{len(levels)}: "
              + " ".join(str(b) for b in balls[:len(levels)]))
        for level, path in levels:
            info = check_map(path)
            kinds = ", ".join(f"{code}:{info['counts'][code]}"
                              for code in sorted(info["counts"]))
            print(f"mapdata{level}: balls {balls[level - 1]:2d}, rows {info['rows']:2d}, "
                  f"cells {info['cells']:3d}, non-zero {info['non_zero']:2d}, "
                  f"brick numbers {info['total_numbers']:3d} (hits {info['total_hits']:3d}); "
                  f"code:count {kinds}")
            if drawing:
                print(draw(info["keys"], info["values"]))
    except (MapError, OSError, UnicodeDecodeError) as error:
        print(f"lint_levels: {error}", file=sys.stderr)
        return 1
    print("all levels parse as intended")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
