#!/usr/bin/env python3
"""Rough play-test of the level maps by two bots.

Not the game: balls are points of radius 0.1 flying straight lines, every brick
is a 0.68 square (triangles too), balls of a volley fly one after another, and
a ball is recalled after MAX_BOUNCES contacts. Geometry follows the play
scene's settings (pitch 0.75, Xstart 3.0, Ystart -2.41, walls at +/-3.4, launch
line -5.445, one board step 0.74, the bottom line three steps below row 0).

Bots:
  low     aims straight at the lowest brick (a little aim noise)
  greedy  tries a fan of aims with one ball on the current board and fires the
          one that hits most, weighting bricks near the bottom line

Usage: sim_levels.py [--bot low|greedy] [--trials N] [--seed S] [LEVEL ...]
"""

import argparse
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_levels  # noqa: E402

PITCH = 0.75
STEP = 0.74
X_START = 3.0
Y_START = -2.41
HALF = 0.34
BALL_R = 0.1
WALL_X = 3.4
CEILING_Y = 4.4
LAUNCH_Y = -5.445
BOTTOM_LINE_Y = Y_START - 3 * STEP
TOP_ROW_Y = Y_START + 8 * PITCH
TRIGGER_R = 0.3
MAX_BOUNCES = 120
MAX_HITS = [0]  # brick hits after which a ball is recalled; 0 = no limit
MAX_TURNS = 120
EPS = 1e-7

BRICKS = check_levels.BRICK_CODES


def slab(centre, reach, pos, d):
    """Entry and exit times of a ray through the band centre +/- reach on one
    axis, or None if it never lies inside."""
    if abs(d) > EPS:
        t1, t2 = (centre - reach - pos) / d, (centre + reach - pos) / d
        return (t1, t2) if t1 < t2 else (t2, t1)
    if centre - reach < pos < centre + reach:
        return -math.inf, math.inf
    return None


class Piece:
    __slots__ = ("x", "y", "code", "value", "cell", "active", "alive")

    def __init__(self, x, y, code, value, cell):
        self.x, self.y, self.code, self.value, self.cell = x, y, code, value, cell
        self.active = False
        self.alive = True


class Board:
    def __init__(self, keys, values, balls, rng):
        self.keys = list(keys)
        self.values = list(values)
        self.balls = balls
        self.rng = rng
        self.pieces = []
        self.loaded = min(len(self.keys), 81)
        self.launch_x = 0.0
        self.score = 0
        self.moves = 0
        self.hits = 0
        self.fired = 0
        for cell in range(self.loaded):
            self.spawn(cell, cell)

    def spawn(self, cell, position):
        code = self.keys[cell]
        if code in BRICKS or code in check_levels.SPECIAL_CODES:
            x = X_START - PITCH * (position % 9)
            y = Y_START + PITCH * (position // 9)
            value = self.values[cell] * (2 if code == 2 else 1)
            self.pieces.append(Piece(x, y, code, value, cell))

    def bricks(self):
        return [p for p in self.pieces if p.alive and p.code in BRICKS]

    # --- damage -------------------------------------------------------------
    def hit(self, piece, base):
        piece.value -= 1
        if self.keys[piece.cell] == 2:
            self.keys[piece.cell] = 1
        if piece.value <= 0:
            self.destroy(piece, base)

    def destroy(self, piece, base):
        if not piece.alive:
            return
        piece.alive = False
        self.keys[piece.cell] = 0
        base[0] += 10
        self.score += base[0] - 10
        code = piece.code
        if code in (7, 9):
            self.blast(lambda p: abs(p.y - piece.y) < PITCH / 2, base)
        if code in (8, 9):
            self.blast(lambda p: abs(p.x - piece.x) < PITCH / 2, base)
        if code == 10:
            self.blast(lambda p: abs(p.x - piece.x) < PITCH * 1.2 and
                       abs(p.y - piece.y) < PITCH * 1.2, base)

    def blast(self, reaches, base):
        for other in [p for p in self.pieces if p.alive and p.code in BRICKS and reaches(p)]:
            self.destroy(other, base)

    def laser(self, piece, base):
        piece.active = True
        targets = []
        if piece.code in (18, 20):
            targets += [p for p in self.bricks() if abs(p.y - piece.y) < PITCH / 2]
        if piece.code in (19, 20):
            targets += [p for p in self.bricks() if abs(p.x - piece.x) < PITCH / 2]
        for target in targets:
            if target.alive:
                self.hit(target, base)

    # --- one ball -----------------------------------------------------------
    def fly(self, angle, base, dry=False, weight=None):
        """Flies one ball; returns (landing x or None if recalled, weighted hits)."""
        x, y = self.launch_x, LAUNCH_Y
        dx, dy = math.cos(angle), math.sin(angle)
        gained = 0.0
        bounces = 0
        hits = 0
        inside = set()
        while bounces < MAX_BOUNCES:
            t_best, normal, target = math.inf, None, None
            # walls, ceiling, floor
            if dx > EPS:
                t = (WALL_X - BALL_R - x) / dx
                if t < t_best:
                    t_best, normal, target = t, "x", None
            elif dx < -EPS:
                t = (-WALL_X + BALL_R - x) / dx
                if t < t_best:
                    t_best, normal, target = t, "x", None
            if dy > EPS:
                t = (CEILING_Y - BALL_R - y) / dy
                if t < t_best:
                    t_best, normal, target = t, "y", None
            elif dy < -EPS:
                t = (LAUNCH_Y - y) / dy
                if t < t_best:
                    t_best, normal, target = t, "floor", None
            reach = HALF + BALL_R
            for p in self.pieces:
                if not p.alive or p.code not in BRICKS:
                    continue
                span_x = slab(p.x, reach, x, dx)
                span_y = slab(p.y, reach, y, dy) if span_x else None
                if not span_y:
                    continue
                (tx_in, tx_out), (ty_in, ty_out) = span_x, span_y
                t_in = max(tx_in, ty_in)
                if t_in < EPS or t_in > min(tx_out, ty_out) or t_in >= t_best:
                    continue
                t_best, normal, target = t_in, ("x" if tx_in > ty_in else "y"), p
            # triggers along the segment
            for p in self.pieces:
                if not p.alive or p.code not in check_levels.SPECIAL_CODES:
                    continue
                fx, fy = p.x - x, p.y - y
                along = fx * dx + fy * dy
                if along < 0 or along > t_best:
                    if id(p) in inside and fx * fx + fy * fy > TRIGGER_R ** 2:
                        inside.discard(id(p))
                    continue
                if fx * fx + fy * fy - along * along > TRIGGER_R ** 2:
                    inside.discard(id(p))
                    continue
                if id(p) in inside:
                    continue
                inside.add(id(p))
                if dry:
                    continue
                if p.code == 21:
                    p.alive = False
                    self.keys[p.cell] = 0
                    self.balls += 1
                elif p.code == 24:
                    p.active = True
                    x, y = x + dx * along, y + dy * along
                    turn = self.rng.uniform(math.radians(20), math.radians(160))
                    dx, dy = math.cos(turn), math.sin(turn)
                    break
                else:
                    self.laser(p, base)
            else:
                x, y = x + dx * t_best, y + dy * t_best
                if normal == "floor":
                    return x, gained
                bounces += 1
                if normal == "x":
                    dx = -dx
                else:
                    dy = -dy
                if target is not None:
                    if weight:
                        gained += weight(target)
                    if not dry:
                        self.hit(target, base)
                        self.hits += 1
                    hits += 1
                    if MAX_HITS[0] and hits >= MAX_HITS[0]:
                        break
                continue
        return None, gained  # recalled: lands where the first ball landed

    # --- turn and advance ---------------------------------------------------
    def volley(self, angle):
        base = [10]
        first = None
        for _ in range(self.balls):
            self.fired += 1
            land, _ = self.fly(angle, base)
            first = land if first is None else first
        if first is not None:
            self.launch_x = max(-WALL_X + BALL_R, min(WALL_X - BALL_R, first))
        for p in self.pieces:
            if p.alive and p.code in (18, 19, 20, 24) and p.active:
                p.alive = False
                self.keys[p.cell] = 0
        self.pieces = [p for p in self.pieces if p.alive]

    def advance(self):
        """Returns 'play', 'won' or 'lost'."""
        while True:
            self.moves += 1
            for p in self.pieces:
                p.y -= STEP
            if self.loaded < len(self.keys):
                end = min(len(self.keys), self.loaded + 9)
                for cell in range(self.loaded, end):
                    self.spawn(cell, 72 + cell - self.loaded)
                self.loaded = end
            if any(p.y - HALF <= BOTTOM_LINE_Y for p in self.bricks()):
                return "lost"
            if self.bricks():
                return "play"
            if not any(code in BRICKS for code in self.keys):
                return "won"

    def cleared(self):
        return not self.bricks() and not any(code in BRICKS for code in self.keys)


def aim_at(board, piece):
    return math.atan2(piece.y - LAUNCH_Y, piece.x - board.launch_x)


def clamp_angle(angle):
    return max(math.radians(8), min(math.radians(172), angle))


def bot_low(board, rng):
    bricks = board.bricks()
    lowest = min(bricks, key=lambda p: (round(p.y, 2), abs(p.x - board.launch_x)))
    return clamp_angle(aim_at(board, lowest) + rng.gauss(0, math.radians(1.5)))


def bot_greedy(board, rng):
    def weight(p):
        danger = max(0.0, 3.0 - (p.y - BOTTOM_LINE_Y)) if p.y < 2 else 0.0
        return 1.0 + danger
    candidates = [math.radians(a) for a in range(10, 171, 4)]
    candidates += [aim_at(board, p) for p in board.bricks()]
    best, best_gain = None, -1.0
    for angle in candidates:
        angle = clamp_angle(angle)
        _, gain = board.fly(angle, [10], dry=True, weight=weight)
        if gain > best_gain:
            best, best_gain = angle, gain
    return clamp_angle(best + rng.gauss(0, math.radians(1.0)))


def play(keys, values, balls, bot, rng):
    board = Board(keys, values, balls, rng)
    for turn in range(1, MAX_TURNS + 1):
        board.volley(bot(board, rng))
        if board.cleared():
            return "won", turn, board
        state = board.advance()
        if state != "play":
            return state, turn, board
    return "stuck", MAX_TURNS, board


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--bot", choices=("low", "greedy"), default="low")
    parser.add_argument("--trials", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-hits", type=int, default=0,
                        help="recall a ball after this many brick hits (0: no limit); "
                             "1 models 'B balls deal B hits a turn'")
    parser.add_argument("--ball-delta", type=int, default=0,
                        help="play with this many balls more (or fewer) than the table")
    parser.add_argument("levels", nargs="*", type=int)
    args = parser.parse_args(argv[1:])
    MAX_HITS[0] = args.max_hits
    here = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(here, "..", "..", "assets")
    balls = check_levels.check_ball_table(os.path.join(assets, "ball_starting.txt"))
    levels = args.levels or [level for level, _ in check_levels.map_files(assets)]
    bot = bot_low if args.bot == "low" else bot_greedy
    for level in levels:
        with open(os.path.join(assets, f"mapdata{level}.txt")) as handle:
            keys, values, *_ = check_levels.parse_map(handle.read())
        rng = random.Random(args.seed * 1000 + level)
        results = [play(keys, values, max(1, balls[level - 1] + args.ball_delta), bot, rng) for _ in range(args.trials)]
        wins = [r for r in results if r[0] == "won"]
        turns = sorted(r[1] for r in wins)
        median = turns[len(turns) // 2] if turns else 0
        score = sorted(r[2].score for r in wins)
        print(f"level {level:2d} ({args.bot}): won {len(wins)}/{args.trials}, "
              f"median turns {median}, median score {score[len(score) // 2] if score else 0}, "
              f"lost {sum(r[0] == 'lost' for r in results)}, "
              f"stuck {sum(r[0] == 'stuck' for r in results)}, "
              f"hits/ball {sum(r[2].hits for r in results) / max(1, sum(r[2].fired for r in results)):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
