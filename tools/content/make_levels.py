#!/usr/bin/env python3
"""Writes the level catalogue (game_levels.json) and the tutorial level
(tutorial_levels.json) into assets/resources/, and prints the curve as a
Markdown table.

The curve is computed, not random: rerunning gives the same files.

    tools/content/make_levels.py [--table]
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "resources"

BOOM_RANDOM = 0
BOOM_IN_EDGE = 1
BOOM_FIX_POSITION = 1001
BOOM_ON_EDGE = 1002
RING_TWO = 2

SHIFT_NAMES = ["none", "left", "right", "up", "down",
               "h-out", "v-out", "h-in", "v-in"]
MODE_NAMES = {BOOM_RANDOM: "random", BOOM_IN_EDGE: "ring 1",
              BOOM_FIX_POSITION: "fixed", BOOM_ON_EDGE: "edge",
              RING_TWO: "ring 2"}

# One line per level: (columns, rows, itemRepeat, shift rule, bombs), where
# bombs is a list of (placement mode, seconds into the level it appears).
# The first four levels teach the boosters (hint, shuffle, change image,
# defuse) and stay calm; level 4 must carry a bomb that is on the board
# within the first two seconds, because the defuse lesson waits for it.
# From level 5 on every shift rule shows up within the next nine levels,
# then boards grow while the time per pair shrinks. Sizes stop at 9 x 16:
# on a 6-inch phone in portrait that keeps tiles about 7 mm wide.
LEVELS = [
    # lessons: several tiles per picture, so a deal without any joinable
    # pair (which the hint lesson could not show) practically never happens
    (4, 5, 4, 0, []),
    (4, 6, 4, 0, []),
    (5, 6, 3, 0, []),
    (6, 6, 3, 0, [(BOOM_RANDOM, 1)]),
    # every rule once, on small boards
    (6, 7, 2, 1, []),
    (6, 7, 2, 4, []),
    (6, 8, 2, 2, []),
    (6, 8, 3, 3, []),
    (6, 8, 2, 0, []),
    (6, 8, 2, 5, []),
    (6, 8, 3, 6, []),
    (6, 8, 2, 7, []),
    (6, 8, 2, 8, []),
    # first bombs, medium boards
    (7, 8, 2, 1, [(BOOM_RANDOM, 20)]),
    (7, 8, 4, 4, []),
    (6, 10, 2, 2, [(BOOM_ON_EDGE, 15)]),
    (6, 10, 3, 3, []),
    (7, 8, 2, 5, [(BOOM_RANDOM, 25)]),
    (6, 10, 2, 6, [(BOOM_IN_EDGE, 20)]),
    (7, 10, 3, 7, []),
    (7, 10, 2, 8, [(BOOM_FIX_POSITION, 4)]),
    (7, 10, 4, 0, [(BOOM_RANDOM, 30)]),
    (8, 9, 2, 1, [(BOOM_ON_EDGE, 20)]),
    # bigger boards, two bombs now and then
    (8, 10, 3, 4, [(BOOM_RANDOM, 20)]),
    (8, 10, 2, 2, [(BOOM_IN_EDGE, 25), (BOOM_RANDOM, 60)]),
    (7, 12, 4, 3, [(BOOM_FIX_POSITION, 5)]),
    (8, 10, 2, 5, [(RING_TWO, 20)]),
    (7, 12, 3, 6, [(BOOM_ON_EDGE, 15), (BOOM_RANDOM, 50)]),
    (8, 11, 2, 7, [(BOOM_RANDOM, 25)]),
    (8, 11, 4, 8, [(BOOM_IN_EDGE, 20), (BOOM_FIX_POSITION, 6)]),
    (8, 12, 2, 0, [(BOOM_RANDOM, 30), (BOOM_ON_EDGE, 70)]),
    (8, 12, 3, 1, [(RING_TWO, 25)]),
    (8, 12, 4, 4, [(BOOM_RANDOM, 20), (BOOM_IN_EDGE, 55)]),
    (9, 12, 3, 2, [(BOOM_FIX_POSITION, 5), (BOOM_ON_EDGE, 40)]),
    (8, 12, 2, 3, [(BOOM_RANDOM, 25), (RING_TWO, 60)]),
    (8, 12, 6, 5, [(BOOM_IN_EDGE, 15)]),
    (9, 12, 4, 6, [(BOOM_RANDOM, 20), (BOOM_ON_EDGE, 50)]),
    (9, 12, 3, 7, [(BOOM_FIX_POSITION, 5), (BOOM_RANDOM, 45)]),
    (8, 14, 4, 8, [(RING_TWO, 20), (BOOM_IN_EDGE, 55)]),
    (8, 14, 3, 0, [(BOOM_RANDOM, 20), (BOOM_ON_EDGE, 45), (BOOM_RANDOM, 80)]),
    (8, 14, 5, 1, [(BOOM_IN_EDGE, 25), (BOOM_FIX_POSITION, 6)]),
    (9, 14, 3, 4, [(BOOM_RANDOM, 20), (RING_TWO, 50)]),
    # the largest boards
    (8, 14, 4, 2, [(BOOM_ON_EDGE, 15), (BOOM_RANDOM, 40), (BOOM_IN_EDGE, 75)]),
    (9, 14, 4, 3, [(BOOM_FIX_POSITION, 5), (BOOM_RANDOM, 35)]),
    (9, 14, 3, 5, [(BOOM_RANDOM, 20), (BOOM_ON_EDGE, 50), (RING_TWO, 85)]),
    (9, 14, 6, 6, [(BOOM_IN_EDGE, 15), (BOOM_RANDOM, 40)]),
    (8, 16, 4, 7, [(BOOM_RANDOM, 20), (BOOM_FIX_POSITION, 6), (BOOM_ON_EDGE, 60)]),
    (8, 16, 3, 8, [(RING_TWO, 20), (BOOM_RANDOM, 55)]),
    (9, 16, 4, 0, [(BOOM_RANDOM, 15), (BOOM_IN_EDGE, 45), (BOOM_RANDOM, 80)]),
    (9, 16, 3, 1, [(BOOM_ON_EDGE, 20), (BOOM_FIX_POSITION, 5)]),
    (9, 16, 5, 4, [(BOOM_RANDOM, 15), (RING_TWO, 40), (BOOM_IN_EDGE, 70)]),
    (9, 16, 4, 2, [(BOOM_FIX_POSITION, 5), (BOOM_RANDOM, 30), (BOOM_ON_EDGE, 65)]),
    (9, 16, 3, 3, [(BOOM_RANDOM, 15), (BOOM_IN_EDGE, 40), (BOOM_RANDOM, 70)]),
    (9, 16, 6, 5, [(RING_TWO, 15), (BOOM_ON_EDGE, 35), (BOOM_RANDOM, 60)]),
    (9, 16, 4, 6, [(BOOM_RANDOM, 15), (BOOM_FIX_POSITION, 5), (BOOM_IN_EDGE, 55)]),
    (9, 16, 3, 7, [(BOOM_ON_EDGE, 15), (BOOM_RANDOM, 40), (RING_TWO, 70)]),
    (9, 16, 5, 8, [(BOOM_RANDOM, 10), (BOOM_IN_EDGE, 35), (BOOM_RANDOM, 60)]),
    (9, 16, 4, 1, [(BOOM_FIX_POSITION, 5), (BOOM_ON_EDGE, 30), (BOOM_RANDOM, 55)]),
    (9, 16, 3, 4, [(BOOM_RANDOM, 10), (RING_TWO, 35), (BOOM_IN_EDGE, 60)]),
    (9, 16, 4, 5, [(BOOM_RANDOM, 10), (BOOM_ON_EDGE, 30), (BOOM_RANDOM, 50),
                   (BOOM_FIX_POSITION, 5)]),
]

# More tiles of one picture leave more ways to pair them, so those levels
# get a little less time per pair.
REPEAT_FACTOR = {2: 1.1, 3: 1.0, 4: 0.92, 5: 0.86, 6: 0.8}


def seconds_per_pair(index):
    """Time per pair: generous in the lessons, easing from 9 s to 4.6 s."""
    if index < 4:
        return 12.0
    progress = (index - 4) / (len(LEVELS) - 5)
    return 9.0 - 4.4 * progress


def limit_time(index, columns, rows, repeat):
    pairs = columns * rows // 2
    raw = pairs * seconds_per_pair(index) * REPEAT_FACTOR[repeat]
    return int(math.ceil(raw / 10.0) * 10)


def fuse_seconds(index):
    """A bomb's countdown: 45 s on the first bomb levels, 25 s at the end."""
    if index < 4:
        return 40
    progress = (index - 4) / (len(LEVELS) - 5)
    return int(round(45 - 20 * progress))


def boom_map(mode, spawn, columns, rows, fuse):
    # Fixed bombs sit near the middle of the board and come early, while the
    # middle is still full.
    position = {"row": rows // 2, "column": columns // 2} \
        if mode == BOOM_FIX_POSITION else {"row": 0, "column": 0}
    return {"position": position, "timeLength": fuse, "timeRemain": fuse,
            "timeSpaw": spawn, "genMode": mode}


def game_level(number, columns, rows, repeat, rule, booms, limit, fuse):
    return {
        "number": number,
        "totalRow": rows,
        "totalColumn": columns,
        "itemRepeat": repeat,
        "scroll": rule,
        "boomMaps": [boom_map(m, s, columns, rows, fuse) for m, s in booms],
        "levelRewards": [],
        "limitTime": limit,
        "timeExchange": 10,
    }


def build_levels():
    levels = []
    for index, (columns, rows, repeat, rule, booms) in enumerate(LEVELS):
        limit = limit_time(index, columns, rows, repeat)
        levels.append(game_level(index + 1, columns, rows, repeat, rule,
                                 booms, limit, fuse_seconds(index)))
    return levels


def tutorial_level():
    # Twenty tiles in ten pictures, no shift, no bombs: the tutorial's fixed
    # layout needs exactly this shape.
    return game_level(1, 4, 5, 2, 0, [], 300, 0)


def write(name, levels):
    text = json.dumps({"gameLevels": levels}, indent=1) + "\n"
    (OUT / name).write_text(text)


def table(levels):
    lines = ["| Level | Size | Repeat | Kinds | Rule | Time | s/pair | Bombs |",
             "|---|---|---|---|---|---|---|---|"]
    for lv in levels:
        cells = lv["totalColumn"] * lv["totalRow"]
        kinds = -(-cells // lv["itemRepeat"])
        bombs = ", ".join(f"{MODE_NAMES[b['genMode']]}@{b['timeSpaw']}s"
                          f"/{b['timeLength']}s" for b in lv["boomMaps"])
        lines.append(
            f"| {lv['number']} | {lv['totalColumn']}x{lv['totalRow']} | "
            f"{lv['itemRepeat']} | {kinds} | {SHIFT_NAMES[lv['scroll']]} | "
            f"{lv['limitTime']} | {lv['limitTime'] / (cells / 2):.1f} | "
            f"{bombs or '-'} |")
    return "\n".join(lines)


def main():
    levels = build_levels()
    write("game_levels.json", levels)
    write("tutorial_levels.json", [tutorial_level()])
    if "--table" in sys.argv:
        print(table(levels))


if __name__ == "__main__":
    main()
