"""The ten hand-made levels that open the game, as drawings.

A level is drawn top row first, exactly as the map text is laid out: the first
line is the highest row (the last to enter the board), the last line is the
bottom row of the first board, cells left to right. The last nine lines are on
the board at the start; every earlier line enters at the top after one board
advance, the line just above the nine first.

Cells: "."  empty          S<n>  square brick (1)        D<n>  double square (2, shows 2n)
       BL<n> triangle bottom-left (3)   BR<n> bottom-right (4)
       TR<n> triangle top-right (5)     TL<n> top-left (6)
       H<n> horizontal bomb (7)  V<n> vertical bomb (8)  X<n> cross bomb (9)  Q<n> square bomb (10)
       LH horizontal laser (18)  LV vertical laser (19)  LX cross laser (20)
       P  extra-ball pickup (21) R  rotator (24)
A line of a single "." is an empty row.
"""

import re

BRICKS = {"S": 1, "D": 2, "BL": 3, "BR": 4, "TR": 5, "TL": 6, "H": 7, "V": 8, "X": 9, "Q": 10}
SPECIALS = {"LH": 18, "LV": 19, "LX": 20, "P": 21, "R": 24}

# Starting balls of levels 1 to 10.
BALLS = [3, 4, 5, 6, 7, 8, 9, 10, 11, 12]

LEVELS = {
    # Three soft squares high on the board: two in one volley give all three stars.
    1: """
.
.
.
. . . S1 S2 S1 . . .
.
.
.
.
.
""",
    # Two rows, first triangles (bottom-left and bottom-right) as a small hill.
    2: """
.
.
. . S2 . . . S2 . .
.
. . . BR2 S3 BL2 . . .
.
.
.
.
""",
    # Double squares and the top triangles; a last row enters after three turns.
    3: """
. . . TR2 D1 TL2 . . .
.
.
. S2 . . . . . S2 .
.
. . . S3 D2 S3 . . .
.
. . BR2 . . . BL2 . .
.
.
.
.
""",
    # First bomb: the horizontal bomb clears its row. First extra-ball pickup.
    4: """
. . S3 S4 S4 S4 S3 . .
.
.
. S4 . . . . . S4 .
.
. . . . P . . . .
. S3 S3 S3 H2 S3 S3 S3 .
.
.
. . BR3 . . . BL3 . .
. . . D2 . D2 . . .
.
.
.
""",
    # First bomb chain: the horizontal bomb's row blast sets off the vertical bomb
    # beside it, whose blast clears the middle column. A second vertical bomb enters
    # later in that column; a horizontal laser.
    5: """
. . TR4 S5 S5 S5 TL4 . .
.
. . . . V3 . . . .
. S5 S5 . . . S5 S5 .
.
. LH . . S4 . . . .
.
. . . . S5 . . . .
. S4 S5 H3 V3 S5 S5 S4 .
.
. . . P . . . . .
. . BR5 . . . BL5 . .
.
.
.
.
""",
    # Cross bomb in the middle of a cross of bricks, framed by two columns and a floor; a
    # vertical laser on top of the right-hand column, two extra-ball pickups. The whole level
    # is on the board at once, so the blast and the laser decide the stars.
    6: """
. . . . S5 . . LV .
. S4 . S5 S5 S5 . S4 .
. S4 S5 S5 X3 S5 S5 S4 .
. S4 . S5 S5 S5 . S4 .
. S4 . P S5 P . S4 .
. S4 S4 S4 S4 S4 S4 S4 .
.
.
.
""",
    # Square bombs side by side (one sets off the other) and a pair above them; a rotator
    # in the middle of the block.
    7: """
. . S5 S5 S5 S5 S5 . .
. TR4 S5 Q3 S5 Q3 S5 TL4 .
. S4 S5 S5 R S5 S5 S4 .
. S4 S4 Q3 Q3 S4 S4 S4 .
. . BR4 S4 S4 S4 BL4 . .
. . . D2 . D2 . . .
.
.
.
""",
    # Cross laser at the top of a diamond of triangles; a horizontal bomb in the row of
    # double squares sets off the two vertical bombs beside it, whose columns reach the diamond.
    8: """
. . . BR5 S6 BL5 . . .
. . BR5 S6 LX S6 BL5 . .
. BR5 S6 S6 S6 S6 S6 BL5 .
. TR5 S6 TR5 S6 TL5 S6 TL5 .
. D3 V3 D3 H3 D3 V3 D3 .
. S5 . . P . . S5 .
.
.
.
""",
    # Cross bomb next to a vertical bomb (a chain through the row and two columns), lasers
    # both ways, a rotator between two triangles.
    9: """
. TR6 S6 S6 S6 S6 S6 TL6 .
. S6 S6 X4 V4 S6 S6 S6 .
. LH S6 . S6 . S6 . .
. S6 S6 S6 S6 S6 S6 S6 .
. . D3 D3 S6 D3 D3 . .
. LV . BR6 R BL6 . P .
. S5 . . . . . S5 .
.
.
.
""",
    # Finale: every kind at once; two chains (horizontal bomb into vertical bomb, square
    # bomb into square bomb), a cross bomb and all three lasers.
    10: """
. Q4 Q4 S7 S7 S7 S7 S7 .
. S7 S7 S7 LX S7 S7 S7 .
. TR6 S6 H4 S6 S6 V4 TL6 .
. S6 S6 S6 R S6 S6 S6 .
. D3 D3 . X4 . D3 D3 .
. LH S6 S6 S6 S6 S6 S6 .
. . P . S6 . P . .
. LV . BR6 S6 BL6 . . .
.
.
.
""",
}


def parse_cell(cell, level, line_number):
    if cell == ".":
        return 0, 0
    if cell in SPECIALS:
        return SPECIALS[cell], 0
    match = re.fullmatch(r"([A-Z]+)([1-9][0-9]*)", cell)
    if not match or match.group(1) not in BRICKS:
        raise ValueError(f"level {level} line {line_number}: bad cell {cell!r}")
    return BRICKS[match.group(1)], int(match.group(2))


def parse_drawing(level, drawing):
    """Rows of (code, number), highest row first."""
    rows = []
    for line_number, line in enumerate(drawing.strip("\n").split("\n"), 1):
        cells = line.split()
        if cells == ["."]:
            cells = ["."] * 9
        if len(cells) != 9:
            raise ValueError(f"level {level} line {line_number}: {len(cells)} cells, not 9")
        rows.append([parse_cell(cell, level, line_number) for cell in cells])
    return rows
