#!/usr/bin/env python3
"""Plays every level of assets/resources/game_levels.json many times with a
player who always takes a random connectable pair, and prints per level the
matches, the reshuffles (no pair left after a match, or a deal without one),
and how many connectable pairs the player had to choose from on average.
Few pairs to choose from means a harder search for the eye.

    tools/content/simulate_levels.py [--games N] [--seed S] [--board-sim PATH]

With --board-sim (the board engine's own simulator, build/bin/zunder-sim)
the matches and reshuffles also come from the game's real match code, as a
second opinion next to this script's model of the rules.

A tuning aid for the level curve; the game does not use it.
"""
import argparse
import json
import random
import re
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

HORIZONTAL = {1, 2, 5, 7}


class Board:
    """Tiles on a grid with an empty ring; cells are (column, row) from 0."""

    def __init__(self, columns, rows, keys):
        self.c, self.r = columns, rows
        self.grid = [[keys[y * columns + x] for x in range(columns)] for y in range(rows)]

    def get(self, x, y):
        if 0 <= x < self.c and 0 <= y < self.r:
            return self.grid[y][x]
        return None  # the ring outside the board is always empty

    def clear_row(self, y, x1, x2):
        lo, hi = min(x1, x2), max(x1, x2)
        return all(self.get(x, y) is None for x in range(lo + 1, hi))

    def clear_col(self, x, y1, y2):
        lo, hi = min(y1, y2), max(y1, y2)
        return all(self.get(x, y) is None for y in range(lo + 1, hi))

    def connectable(self, a, b):
        """At most three straight segments through empty cells."""
        (ax, ay), (bx, by) = a, b
        # Routes whose middle segment is vertical, in column x.
        for x in range(-1, self.c + 1):
            p, q = (x, ay), (x, by)
            if p != a and (self.get(*p) is not None or not self.clear_row(ay, ax, x)):
                continue
            if q != b and (self.get(*q) is not None or not self.clear_row(by, bx, x)):
                continue
            if p == b or q == a or self.clear_col(x, ay, by):
                return True
        # Routes whose middle segment is horizontal, in row y.
        for y in range(-1, self.r + 1):
            p, q = (ax, y), (bx, y)
            if p != a and (self.get(*p) is not None or not self.clear_col(ax, ay, y)):
                continue
            if q != b and (self.get(*q) is not None or not self.clear_col(bx, by, y)):
                continue
            if p == b or q == a or self.clear_row(y, ax, bx):
                return True
        return False

    def pairs(self):
        by_key = {}
        for y in range(self.r):
            for x in range(self.c):
                k = self.grid[y][x]
                if k is not None:
                    by_key.setdefault(k, []).append((x, y))
        found = []
        for cells in by_key.values():
            for i in range(len(cells)):
                for j in range(i + 1, len(cells)):
                    if self.connectable(cells[i], cells[j]):
                        found.append((cells[i], cells[j]))
        return found

    def tiles(self):
        return [(x, y) for y in range(self.r) for x in range(self.c) if self.grid[y][x] is not None]

    def reshuffle(self, rng):
        cells = self.tiles()
        keys = [self.grid[y][x] for x, y in cells]
        while True:
            rng.shuffle(keys)
            for (x, y), k in zip(cells, keys):
                self.grid[y][x] = k
            if self.pairs():
                return

    # --- shift rules --------------------------------------------------------

    def line(self, rule, cell):
        """Positions of the cell's line, its index on it, and its part:
        (first, last, forward step)."""
        x, y = cell
        n = self.c if rule in HORIZONTAL else self.r
        i = x if rule in HORIZONTAL else y
        half = n // 2
        if rule in (1, 4):
            part = (0, n - 1, -1)
        elif rule in (2, 3):
            part = (0, n - 1, +1)
        elif rule in (5, 6):
            part = (0, half - 1, -1) if i < half else (half, n - 1, +1)
        else:
            part = (0, half - 1, +1) if i < half else (half, n - 1, -1)
        return i, part

    def at(self, rule, cell, i):
        x, y = cell
        return (i, y) if rule in HORIZONTAL else (x, i)

    def run_behind(self, rule, cell, start, part):
        """Positions from start going back while they hold tiles, within the
        part (start itself excluded from the tile test)."""
        first, last, fwd = part
        out = [start]
        j = start - fwd
        while first <= j <= last:
            out.append(j)
            if self.get(*self.at(rule, cell, j)) is None:
                out.pop()
                break
            j -= fwd
        return out

    def remove_and_shift(self, a, b, rule):
        if rule not in range(1, 9):
            for x, y in (a, b):
                self.grid[y][x] = None
            return
        ia, pa = self.line(rule, a)
        ib, pb = self.line(rule, b)
        same_line = (a[1] == b[1]) if rule in HORIZONTAL else (a[0] == b[0])
        if same_line and pa == pb:
            fwd = pa[2]
            f, bk = (ia, ib) if (ia - ib) * fwd > 0 else (ib, ia)
            between = list(range(f, bk, -fwd))  # F, then towards B
            positions = between + self.run_behind(rule, a, bk, pa)
            values = [self.get(*self.at(rule, a, p)) for p in positions]
            values = [v for p, v in zip(positions, values) if p not in (f, bk)] + [None, None]
            for p, v in zip(positions, values):
                x, y = self.at(rule, a, p)
                self.grid[y][x] = v
            return
        # Each matched cell pulls the run behind it; compute both before
        # either changes the board (they touch different lines or parts).
        plans = []
        for cell, i, part in ((a, ia, pa), (b, ib, pb)):
            positions = self.run_behind(rule, cell, i, part)
            values = [self.get(*self.at(rule, cell, p)) for p in positions[1:]] + [None]
            plans.append((cell, positions, values))
        for cell, positions, values in plans:
            for p, v in zip(positions, values):
                x, y = self.at(rule, cell, p)
                self.grid[y][x] = v


def deal(level, rng):
    cells = level["totalRow"] * level["totalColumn"]
    repeat = level["itemRepeat"]
    kinds = -(-cells // repeat)
    keys = []
    b = 0
    while len(keys) < cells:
        keys += [10 + b, 10 + b]
        b = (b + 1) % kinds
    rng.shuffle(keys)
    return Board(level["totalColumn"], level["totalRow"], keys)


def play(level, rng):
    board = deal(level, rng)
    matches = reshuffles = 0
    choices = []
    pairs = board.pairs()
    if not pairs:
        board.reshuffle(rng)  # the player reaches for the shuffle booster
        reshuffles += 1
        pairs = board.pairs()
    while pairs:
        choices.append(len(pairs))
        a, b = rng.choice(pairs)
        board.remove_and_shift(a, b, level["scroll"])
        matches += 1
        if not board.tiles():
            break
        pairs = board.pairs()
        if not pairs:
            board.reshuffle(rng)
            reshuffles += 1
            pairs = board.pairs()
    return matches, reshuffles, sum(choices) / len(choices)


def board_sim(path, level, games, seed):
    """Matches and reshuffles per game from the board engine's simulator."""
    result = subprocess.run(
        [path, "--games", str(games), "--seed", str(seed),
         "--shift", str(level["scroll"]), "--columns", str(level["totalColumn"]),
         "--rows", str(level["totalRow"]), "--repeat", str(level["itemRepeat"])],
        check=True, capture_output=True, text=True).stdout
    fields = dict(re.findall(r"(\w+)=(\d+)", result))
    return int(fields["matches"]) / games, int(fields["reshuffles"]) / games


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--board-sim", help="path of zunder-sim")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    levels = json.loads((ROOT / "assets/resources/game_levels.json").read_text())["gameLevels"]
    head = "| Level | Size | Rule | Repeat | Matches | Reshuffles | Pairs to choose from |"
    rule = "|---|---|---|---|---|---|---|"
    if args.board_sim:
        head += " Engine matches | Engine reshuffles |"
        rule += "---|---|"
    print(head)
    print(rule)
    for level in levels:
        results = [play(level, rng) for _ in range(args.games)]
        m = sum(r[0] for r in results) / args.games
        s = sum(r[1] for r in results) / args.games
        c = sum(r[2] for r in results) / args.games
        line = (f"| {level['number']} | {level['totalColumn']}x{level['totalRow']} | "
                f"{level['scroll']} | {level['itemRepeat']} | {m:.0f} | {s:.2f} | {c:.1f} |")
        if args.board_sim:
            em, es = board_sim(args.board_sim, level, args.games, args.seed)
            line += f" {em:.0f} | {es:.2f} |"
        print(line, flush=True)


if __name__ == "__main__":
    main()
