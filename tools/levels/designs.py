"""The shapes levels are built from.

A shape is a list of rows, highest row first, each a string of 9 characters:
  '#' a brick, 'D' a double square, 'T' a brick whose free corner is cut into a
  triangle when it sits on the shape's edge, '.' an empty cell, 'o' an empty cell
  inside the shape (a spot for a laser, a rotator or a pickup).
"""

WIDTH = 9

# 5 x 7 letters and digits, drawn on a 9-wide row with two free columns each side.
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".####", "#....", "#....", "#....", "#....", "#....", ".####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}

# Two-letter words a level may spell, one letter per block; the player meets the first
# letter first.
WORDS = ["GO", "HI", "KO", "OK", "UP", "YO", "OH", "NO", "ON", "SO", "TO", "AT", "IT", "BY",
         "MY", "WE", "ME", "ZA", "AX", "OX"]

# Pixel pictures, 9 wide.
PICTURES = {
    "invader": ["..#...#..", "...#.#...", "..#####..", ".##.#.##.", "#########",
                "#.#####.#", "#.#...#.#", "...##.##."],
    "smiley": ["..TTTTT..", ".T#####T.", "T##o#o##T", "#########", "T#o###o#T",
               ".T#ooo#T.", "..TTTTT.."],
    "skull": [".T#####T.", "#########", "#oo###oo#", "#oo###oo#", "####o####",
              ".#######.", "..#.#.#.."],
    "heart": [".TT...TT.", "T##T.T##T", "#########", "#########", "T#######T",
              ".T#####T.", "..T###T..", "...T#T...", "....T...."],
    "house": ["....T....", "...T#T...", "..T###T..", ".T#####T.", "T#######T",
              ".##ooo##.", ".##o#o##.", ".##o#o##."],
    "tree": ["....T....", "...T#T...", "..T###T..", "...###...", "..T###T..",
             ".T#####T.", "T#######T", "....#....", "....#...."],
    "fish": ["..T###T..", ".T#####T#", "T#o#####.", "########.", "T#######.",
             ".T#####T#", "..T###T.."],
    "ghost": ["..T###T..", ".#######.", "##oo#oo##", "##oo#oo##", "#########",
              "#########", "#.##.##.#"],
    "mushroom": ["..T###T..", ".T#o#o#T.", "T#######T", "#o#####o#", "T#######T",
                 "...###...", "...#o#...", "...###..."],
    "star": ["....#....", "...###...", "#########", ".#######.", "..#####..",
             ".###.###.", "##.....##"],
    "cup": ["#########", "#.#####.#", "#.#####.#", ".#######.", "..#####..",
            "...###...", "....#....", "..#####.."],
    "rocket": ["....T....", "...T#T...", "...###...", "...#o#...", "...###...",
               "..#####..", ".##.#.##.", ".#..#..#."],
    "crown": ["#...#...#", "##.###.##", "#########", "#o##o##o#", "#########"],
    "key": [".###.....", "#ooo#....", "#ooo#####", "#ooo#.#.#", ".###..#.#"],
    "boat": ["....#....", "....##...", "....###..", "....####.", "....#....",
             "#########", ".T#####T.", "..T###T.."],
    "cat": ["#.......#", "##.....##", "#########", "##o###o##", "#########",
            ".###o###.", "..#####.."],
    "diamond": ["....T....", "...T#T...", "..T###T..", ".T#####T.", "T#######T",
                ".T#####T.", "..T###T..", "...T#T...", "....T...."],
    "anchor": ["...###...", "...#o#...", "...###...", "....#....", "..#####..",
               "....#....", "#...#...#", ".#..#..#.", "..#####.."],
}


def letter(ch):
    return ["..%s.." % row for row in FONT[ch]]


# 3 x 5 digits: three of them side by side fill the board's nine columns.
SMALL_DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


def three_digits(number):
    """A three-digit number on one board: 3 x 5 digits side by side (the numbers on the
    bricks tell the digits apart)."""
    text = "%03d" % number
    return ["".join(SMALL_DIGITS[ch][r] for ch in text) for r in range(5)]


def two_digits(number):
    """A two-digit number in 4-wide digits: columns 1 and 2 of the font merged, so no stroke
    that lies only in one of them (the foot of a 7, the bend of a 2) is lost."""
    text = "%02d" % number
    rows = []
    for r in range(7):
        parts = []
        for ch in text:
            g = FONT[ch][r]
            middle = "#" if "#" in g[1:3] else "."
            parts.append(g[0] + middle + g[3:])
        rows.append(parts[0] + "." + parts[1])
    return rows


def mirror(left, centre):
    """A symmetric row from its left half (4 cells) and the centre cell."""
    return left + centre + left[::-1]


def ring(h):
    """A ring h rows high (5 to 9), inside free for pieces."""
    h = max(5, min(9, h))
    w = 9 if h >= 7 else 7
    pad = (WIDTH - w) // 2
    rows = []
    for r in range(h):
        if r in (0, h - 1):
            body = "T" + "#" * (w - 2) + "T"
        elif r in (1, h - 2):
            body = "#" + "#" + "o" * (w - 4) + "#" + "#"
        else:
            body = "#" + "o" * (w - 2) + "#"
        rows.append("." * pad + body + "." * pad)
    return rows


def spiral():
    return ["#########", "........#", "#######.#", "#ooooo#.#", "#o###o#.#",
            "#o#..o#.#", "#o#####.#", "#.......#", "#########"]


def checker(h, phase):
    return ["".join("#" if (r + c + phase) % 2 == 0 else "." for c in range(WIDTH)) for r in range(h)]


def corridors(h, rng):
    """Vertical walls with lanes between them; a gap row breaks the walls in two."""
    cols = rng.choice(["#.#.#.#.#", "##..#..##", "#..###..#", ".##.#.##."])
    gap = rng.randint(1, h - 2)
    return ["o" * WIDTH if r == gap else cols for r in range(h)]


def arrow(h):
    h = max(6, min(9, h))
    head = ["....T....", "...T#T...", "..T###T..", ".T#####T.", "T#.###.#T"]
    return head + ["...###..."] * (h - len(head))


def chevrons(h):
    rows = []
    for r in range(h):
        k = r % 4
        if k == 0:
            rows.append("....#....")
        elif k == 1:
            rows.append("...#.#...")
        elif k == 2:
            rows.append("..#...#..")
        else:
            rows.append(".#.....#.")
    return rows


def stripes(h, rng):
    full = rng.choice(["#########", ".#######.", "##.###.##"])
    return [full if r % 2 == 0 else "." * WIDTH for r in range(h)]


def zigzag(h):
    pat = ["##.......", ".##......", "..##.....", "...##....", "....##...",
           ".....##..", "......##.", ".......##"]
    rows = []
    for r in range(h):
        k = r % 14
        rows.append(pat[k] if k < 8 else pat[14 - k])
    return rows


def pyramid(h):
    h = max(4, min(5, h))
    rows = []
    for r in range(h):
        w = 2 * r + 1 if h == 5 else 2 * r + 3
        w = min(w, 9)
        pad = (WIDTH - w) // 2
        rows.append("." * pad + "T" + "#" * (w - 2) + "T" + "." * pad if w > 1 else "....T....")
    return rows


def cross_shape():
    return ["...###...", "...###...", "...###...", "#########", "####o####", "#########",
            "...###...", "...###...", "...###..."]


def frame(h):
    h = max(5, min(9, h))
    return ["#########"] + ["#ooooooo#"] * (h - 2) + ["#########"]


def random_symmetric(h, rng, density):
    rows = []
    for _ in range(h):
        left = "".join("#" if rng.random() < density else "." for _ in range(4))
        centre = "#" if rng.random() < density else "o"
        rows.append(mirror(left, centre))
    return rows


def block_of(kind, h, rng, density):
    """A shape by name, at most h rows high (some shapes have their own height)."""
    if kind in PICTURES:
        return list(PICTURES[kind])
    if kind == "ring":
        return ring(h)
    if kind == "spiral":
        return spiral()
    if kind == "checker":
        return checker(h, rng.randint(0, 1))
    if kind == "corridors":
        return corridors(h, rng)
    if kind == "arrow":
        return arrow(h)
    if kind == "chevrons":
        return chevrons(h)
    if kind == "stripes":
        return stripes(h, rng)
    if kind == "zigzag":
        return zigzag(h)
    if kind == "pyramid":
        return pyramid(h)
    if kind == "cross":
        return cross_shape()
    if kind == "frame":
        return frame(h)
    if kind == "symmetric":
        return random_symmetric(h, rng, density)
    raise ValueError("unknown shape %r" % kind)


SHAPES = ["symmetric", "ring", "checker", "corridors", "arrow", "chevrons", "stripes",
          "zigzag", "pyramid", "cross", "frame", "spiral"] + sorted(PICTURES)
