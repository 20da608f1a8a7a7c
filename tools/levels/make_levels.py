#!/usr/bin/env python3
"""Writes assets/mapdata1.txt ... mapdata600.txt and assets/ball_starting.txt.

Levels 1 to 10 are the hand-made drawings of handmade.py. Every later level is
built from its own seed: shapes from designs.py stacked into blocks, numbers from
the difficulty curve, pieces placed where they pay off (bombs in full rows so they
chain, lasers in rows and columns of bricks, pickups and rotators in open spots).

The curve: balls grow slowly with the level, numbers grow faster (fewer balls per
brick) and levels get more rows. It runs in waves of five (one harder level, then
easier ones climbing back) with a boss every 25th level. Piece kinds are introduced
one at a time from level 11 (see FEATURES), then mixed in.

Usage: make_levels.py [--out DIR]   (default: the assets folder of the repository)
The same seeds give the same files byte for byte; the tests compare them with the
committed assets.
"""

import os
import sys

import designs
import handmade

LEVEL_COUNT = 600
HANDMADE = len(handmade.BALLS)

SQUARE, DOUBLE = 1, 2
TRI_BL, TRI_BR, TRI_TR, TRI_TL = 3, 4, 5, 6
BOMB_H, BOMB_V, BOMB_X, BOMB_Q = 7, 8, 9, 10
LASER_H, LASER_V, LASER_X, PICKUP, ROTATOR = 18, 19, 20, 21, 24
SPECIALS = (LASER_H, LASER_V, LASER_X, PICKUP, ROTATOR)

# The level that shows each kind off first; from then on the kind is mixed in.
FEATURES = {
    11: SQUARE, 12: TRI_BL, 13: DOUBLE, 14: BOMB_H, 16: BOMB_V, 18: BOMB_X, 20: BOMB_Q,
    22: LASER_H, 24: LASER_V, 26: LASER_X, 28: PICKUP, 30: ROTATOR,
}
# The shape of each showcase level.
FEATURE_SHAPES = {
    11: "symmetric", 12: "diamond", 13: "checker", 14: "stripes", 16: "corridors",
    18: "cross", 20: "invader", 22: "stripes", 24: "corridors", 26: "ring", 28: "frame",
    30: "ring",
}

# Calibration: per-level factor on the numbers (1 = the curve as it is).
CALIBRATION_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration.txt")


class Rng:
    """splitmix64: the same stream on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def random(self):
        return (self.next() >> 11) / float(1 << 53)

    def randint(self, low, high):
        return low + self.next() % (high - low + 1)

    def choice(self, items):
        return items[self.next() % len(items)]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.next() % (i + 1)
            items[i], items[j] = items[j], items[i]


def read_calibration():
    table = {}
    if not os.path.exists(CALIBRATION_FILE):
        return table
    with open(CALIBRATION_FILE) as handle:
        for number, line in enumerate(handle, 1):
            line = line.split("#")[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2:
                raise ValueError(f"{CALIBRATION_FILE}:{number}: want 'LEVEL FACTOR', got {line!r}")
            table[int(parts[0])] = float(parts[1])
    return table


# --- the curve -------------------------------------------------------------------------

def is_boss(level):
    return level % 25 == 0


def wave_factor(level):
    """One harder level, then easier ones climbing back; bosses above them all."""
    if is_boss(level):
        return 1.15
    return (1.2, 0.8, 0.87, 0.94, 1.0)[(level - HANDMADE - 1) % 5]


def progress(level):
    """0 at the first generated level, 1 at the last."""
    return (level - HANDMADE - 1) / (LEVEL_COUNT - HANDMADE - 1)


def starting_balls(level):
    if level <= HANDMADE:
        return handmade.BALLS[level - 1]
    balls = 12 + round(28 * progress(level))
    return balls + (3 if is_boss(level) else 0)


def number_base(level, calibration):
    """The typical brick number of a level."""
    ratio = 0.5 + 1.1 * progress(level)  # numbers per ball
    return starting_balls(level) * ratio * wave_factor(level) * calibration.get(level, 1.0)


def block_count(level):
    """Shapes stacked in a level. Stars need most of a level's bricks on the board at once
    (a chain that clears half the pieces in one volley), so two shapes at most, stacked
    tightly, and only later and never on a wave's easy levels; bosses add their number."""
    if is_boss(level):
        return 2
    if wave_factor(level) < 0.9 or progress(level) < 0.15:
        return 1
    share = 0.25 + 0.5 * progress(level)
    return 2 if (level * 7919) % 100 < share * 100 else 1


def kinds_known(level):
    return [kind for first, kind in sorted(FEATURES.items()) if first <= level]


# --- building a level ------------------------------------------------------------------

def expand(shape, level):
    """Shape characters to codes; the 'T' cells become triangles where a corner is free."""
    h = len(shape)
    grid = [[0] * 9 for _ in range(h)]
    triangles = TRI_BL in kinds_known(level)

    def filled(r, c):
        return 0 <= r < h and 0 <= c < 9 and shape[r][c] in "#DT"

    for r, row in enumerate(shape):
        for c, ch in enumerate(row):
            if ch == "#":
                grid[r][c] = SQUARE
            elif ch == "D":
                grid[r][c] = DOUBLE if DOUBLE in kinds_known(level) else SQUARE
            elif ch == "T":
                code = SQUARE
                if triangles:
                    up, down = filled(r - 1, c), filled(r + 1, c)
                    left, right = filled(r, c - 1), filled(r, c + 1)
                    if not up and not left:
                        code = TRI_BR
                    elif not up and not right:
                        code = TRI_BL
                    elif not down and not left:
                        code = TRI_TR
                    elif not down and not right:
                        code = TRI_TL
                grid[r][c] = code
    spots = [(r, c) for r, row in enumerate(shape) for c, ch in enumerate(row) if ch == "o"]
    return grid, spots


def pick_shape(level, rng, index, word):
    if index == 0 and level in FEATURE_SHAPES:
        return FEATURE_SHAPES[level]
    if word:
        return None
    return rng.choice(designs.SHAPES)


def bricks_in_row(grid, r):
    return [c for c in range(9) if grid[r][c] in (SQUARE, DOUBLE)]


def place_bombs(grid, rng, kinds, featured):
    """Bombs where they chain, so that one good volley clears much of the block: a
    horizontal bomb in a full row with vertical bombs beside it (their columns reach the
    other rows), a cross bomb in the middle of a line, square bombs in pairs."""
    wanted = [k for k in (BOMB_H, BOMB_V, BOMB_X, BOMB_Q) if k in kinds]
    if not wanted:
        return
    h = len(grid)
    bricks = sum(1 for row in grid for v in row if v)
    # Full rows near the top of the block: they enter the board last, so the chain goes off
    # with the whole block in view.
    widest = max(len(bricks_in_row(grid, r)) for r in range(h))
    rows = sorted(range(h), key=lambda r: (len(bricks_in_row(grid, r)) < 0.6 * widest, r))
    recipes = 1 + (bricks >= 24) + (bricks >= 40)
    if featured in wanted:
        order = [featured] + [rng.choice(wanted) for _ in range(recipes)]
    else:
        order = [rng.choice(wanted) for _ in range(recipes)]
    used_rows = set()
    for kind in order:
        free_rows = [r for r in rows if r not in used_rows and bricks_in_row(grid, r)]
        if not free_rows:
            return
        row = free_rows[0]
        used_rows.add(row)
        cols = bricks_in_row(grid, row)
        centre = sorted(cols, key=lambda c: (abs(c - 4), c))
        if kind == BOMB_H:
            col = rng.choice(cols)
            grid[row][col] = BOMB_H
            if BOMB_V in kinds:  # the row blast sets off columns
                others = [c for c in cols if c != col]
                rng.shuffle(others)
                for c in others[:2]:
                    grid[row][c] = BOMB_V
        elif kind == BOMB_V:
            col = centre[0]
            grid[row][col] = BOMB_V
            # A horizontal bomb in the same column, in another row, carries the chain sideways.
            if BOMB_H in kinds:
                for r in free_rows[1:]:
                    if grid[r][col] in (SQUARE, DOUBLE) and len(bricks_in_row(grid, r)) >= 4:
                        grid[r][col] = BOMB_H
                        used_rows.add(r)
                        break
        elif kind == BOMB_X:
            grid[row][centre[0]] = BOMB_X
        else:  # square bombs side by side, or above one another
            col = centre[0]
            grid[row][col] = BOMB_Q
            for dr, dc in ((0, 1), (0, -1), (1, 0), (-1, 0), (0, 2), (0, -2)):
                r2, c2 = row + dr, col + dc
                if 0 <= r2 < h and 0 <= c2 < 9 and grid[r2][c2] == SQUARE:
                    grid[r2][c2] = BOMB_Q
                    break


def place_specials(grid, spots, rng, kinds, featured):
    """Lasers in lines of bricks, pickups and rotators in free spots."""
    free = list(spots) or [(r, c) for r in range(len(grid)) for c in range(9) if grid[r][c] == 0]
    rng.shuffle(free)
    wanted = [k for k in SPECIALS if k in kinds]
    if not wanted or not free:
        return
    count = rng.randint(0, 2)
    if featured in SPECIALS:
        count = 2
    for n in range(min(count, len(free))):
        kind = featured if featured in SPECIALS and n == 0 else rng.choice(wanted)
        best = None
        for r, c in free:
            if grid[r][c]:
                continue
            row_bricks = sum(1 for v in grid[r] if 1 <= v <= 10)
            col_bricks = sum(1 for rr in range(len(grid)) if 1 <= grid[rr][c] <= 10)
            worth = {LASER_H: row_bricks, LASER_V: col_bricks, LASER_X: row_bricks + col_bricks}.get(kind, 0)
            if best is None or worth > best[0]:
                best = (worth, r, c)
        if best:
            grid[best[1]][best[2]] = kind


# Number styles of the bosses' digits: the columns a digit takes, its gap included.
DIGIT_WIDTH = {"two digits": 5, "three digits": 3}


def digit_numbers(base):
    """Two numbers near base whose bricks differ in colour (the colour is the number mod 8)."""
    low, high = max(1, round(base * 0.9)), max(2, round(base * 1.1))
    if high % 8 == low % 8:
        high += 1
    return low, high


def numbers_for(grid, rng, base, style):
    """A number on every brick: bombs low so they go off early, the rest around base."""
    h = len(grid)
    values = [[0] * 9 for _ in range(h)]
    for r in range(h):
        for c in range(9):
            code = grid[r][c]
            if not 1 <= code <= 10:
                continue
            if style in DIGIT_WIDTH:  # one number a digit, every other digit apart
                v = digit_numbers(base)[(c // DIGIT_WIDTH[style]) % 2]
            elif style == "gradient":  # higher toward the top of the block
                v = base * (0.7 + 0.6 * (h - 1 - r) / max(1, h - 1))
            elif style == "alternate":
                v = base * (1.25 if (r + c) % 2 else 0.75)
            else:
                v = base * (0.8 + 0.4 * rng.random())
            if code >= BOMB_H:
                v = base * 0.45
            elif code == DOUBLE:
                v = base * 0.5  # shows twice its number
            values[r][c] = max(1, int(round(v)))
    return values


def make_level(level, calibration):
    rng = Rng(level * 1000003 + 17)
    kinds = kinds_known(level)
    featured = FEATURES.get(level)
    base = number_base(level, calibration)
    blocks = []
    count = block_count(level)
    word = None
    if not featured and count == 2 and not is_boss(level) and rng.random() < 0.3:
        word = rng.choice(designs.WORDS)
    shapes = []
    if is_boss(level):
        # The boss shows its number, the player meeting the first digit first.
        digits = designs.two_digits(level) if level < 100 else designs.three_digits(level)
        shapes.append(digits)
    for index in range(count):
        if word:
            shapes.append(designs.letter(word[index]))
        else:
            # Stacked shapes stay low, so both fit on the board together.
            tallest = 9 if count == 1 else 6
            name = pick_shape(level, rng, index, None)
            while count > 1 and name in designs.PICTURES and len(designs.PICTURES[name]) > 7:
                name = rng.choice(designs.SHAPES)
            shapes.append(designs.block_of(name, rng.randint(4, tallest), rng, 0.45 + 0.3 * rng.random()))
    for index, shape in enumerate(shapes):
        grid, spots = expand(shape, level)
        feature_here = featured if index == 0 else None
        place_bombs(grid, rng, kinds, feature_here)
        place_specials(grid, spots, rng, kinds, feature_here)
        style = rng.choice(["even", "even", "gradient", "alternate"])
        if is_boss(level) and index == 0:
            style = "two digits" if level < 100 else "three digits"
        # Later blocks a little harder: the board fills up as the level goes on.
        values = numbers_for(grid, rng, base * (1 + 0.08 * index), style)
        blocks.append((grid, values))
    # The first block the player meets is at the bottom of the text: reverse.
    rows = []
    for index, (grid, values) in enumerate(reversed(blocks)):
        if index:
            rows.extend([[(0, 0)] * 9 for _ in range(rng.randint(0, 1))])
        rows.extend([list(zip(grid[r], values[r])) for r in range(len(grid))])
    # The lowest three rows of the first board start empty; every map has 9 rows or more.
    rows.extend([[(0, 0)] * 9 for _ in range(3)])
    while len(rows) < 9:
        rows.insert(0, [(0, 0)] * 9)
    return rows


def map_text(rows):
    def section(index):
        return ",\n".join(",".join(str(cell[index]) for cell in row) for row in rows)
    return section(0) + "\n.\n" + section(1) + "\n"


def all_levels():
    """{level: map text} and the ball table text."""
    calibration = read_calibration()
    texts = {}
    for level in range(1, LEVEL_COUNT + 1):
        if level <= HANDMADE:
            rows = handmade.parse_drawing(level, handmade.LEVELS[level])
        else:
            rows = make_level(level, calibration)
        texts[level] = map_text(rows)
    # Line feeds between the lines only: a final line feed would make an empty last line.
    balls = "\n".join(str(starting_balls(level)) for level in range(1, LEVEL_COUNT + 1))
    return texts, balls


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "assets"))
    args = argv[1:]
    if args[:1] == ["--out"] and len(args) == 2:
        out = args[1]
    elif args:
        print("usage: make_levels.py [--out DIR]", file=sys.stderr)
        return 2
    texts, balls = all_levels()
    os.makedirs(out, exist_ok=True)
    for level, text in texts.items():
        with open(os.path.join(out, f"mapdata{level}.txt"), "w", newline="\n") as handle:
            handle.write(text)
    with open(os.path.join(out, "ball_starting.txt"), "w", newline="\n") as handle:
        handle.write(balls)
    print(f"wrote {len(texts)} maps and ball_starting.txt to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
