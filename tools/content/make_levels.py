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
# within the first two seconds, because its lesson first lets that bomb tick,
# and a second one for the defuse lesson when the first was matched.
# Levels 5 to 13 show every shift rule once while the board grows; then
# bombs come, one and later two or three, and boards keep growing to 9 x 16:
# on a 6-inch phone in portrait that keeps tiles about 7 mm wide. Small
# boards use three or more tiles per picture, so that a deal without any
# joinable pair (which only the shuffle booster could mend) stays rare.
# The breather levels (BREATHERS) are a smaller board after a step up.
LEVELS = [
    # lessons
    (4, 5, 4, 0, []),
    (4, 6, 4, 0, []),
    (5, 6, 3, 0, []),
    (6, 6, 3, 0, [(BOOM_RANDOM, 1), (BOOM_RANDOM, 15)]),
    # every rule once, the board growing
    (6, 7, 3, 1, []),
    (6, 7, 3, 4, []),
    (6, 8, 3, 2, []),
    (6, 8, 4, 3, []),
    (7, 8, 3, 0, []),
    (6, 10, 3, 5, []),
    (7, 8, 4, 6, []),
    (7, 10, 3, 7, []),
    (7, 10, 4, 8, []),
    # first bombs
    (6, 10, 3, 1, [(BOOM_RANDOM, 25)]),
    (8, 9, 3, 4, []),
    (8, 9, 3, 2, [(BOOM_ON_EDGE, 20)]),
    (8, 10, 4, 3, []),
    (8, 10, 3, 5, [(BOOM_RANDOM, 30)]),
    (8, 10, 3, 6, [(BOOM_IN_EDGE, 25)]),
    (8, 11, 4, 7, []),
    (8, 11, 3, 8, [(BOOM_FIX_POSITION, 30)]),
    (8, 11, 4, 0, [(BOOM_RANDOM, 30)]),
    (8, 12, 3, 1, [(BOOM_ON_EDGE, 25)]),
    # two bombs now and then
    (7, 10, 3, 4, [(BOOM_RANDOM, 25)]),
    (8, 12, 3, 2, [(BOOM_IN_EDGE, 25), (BOOM_RANDOM, 70)]),
    (8, 12, 4, 3, [(BOOM_FIX_POSITION, 30)]),
    (8, 12, 3, 5, [(RING_TWO, 25)]),
    (8, 13, 4, 6, [(BOOM_ON_EDGE, 20), (BOOM_RANDOM, 65)]),
    (8, 13, 3, 7, [(BOOM_RANDOM, 30)]),
    (8, 14, 4, 8, [(BOOM_IN_EDGE, 25), (BOOM_FIX_POSITION, 60)]),
    (8, 14, 3, 0, [(BOOM_RANDOM, 30), (BOOM_ON_EDGE, 75)]),
    (9, 12, 3, 1, [(RING_TWO, 30)]),
    (9, 12, 4, 4, [(BOOM_RANDOM, 25), (BOOM_IN_EDGE, 65)]),
    (8, 12, 3, 2, [(BOOM_FIX_POSITION, 30), (BOOM_ON_EDGE, 70)]),
    (9, 14, 3, 3, [(BOOM_RANDOM, 30), (RING_TWO, 75)]),
    (9, 14, 6, 5, [(BOOM_IN_EDGE, 20)]),
    (9, 14, 4, 6, [(BOOM_RANDOM, 35), (BOOM_ON_EDGE, 75)]),
    (9, 14, 4, 7, [(BOOM_FIX_POSITION, 40), (BOOM_RANDOM, 80)]),
    (8, 16, 4, 8, [(RING_TWO, 35), (BOOM_IN_EDGE, 80)]),
    (8, 16, 4, 0, [(BOOM_RANDOM, 35), (BOOM_ON_EDGE, 70), (BOOM_RANDOM, 105)]),
    (8, 16, 5, 1, [(BOOM_IN_EDGE, 40), (BOOM_FIX_POSITION, 75)]),
    (9, 14, 4, 4, [(BOOM_RANDOM, 35), (RING_TWO, 75)]),
    # the largest boards
    (8, 16, 4, 2, [(BOOM_ON_EDGE, 30), (BOOM_RANDOM, 65), (BOOM_IN_EDGE, 100)]),
    (9, 14, 4, 3, [(BOOM_FIX_POSITION, 40), (BOOM_RANDOM, 75)]),
    (9, 16, 4, 5, [(BOOM_RANDOM, 35), (BOOM_ON_EDGE, 70), (RING_TWO, 105)]),
    (9, 16, 6, 6, [(BOOM_IN_EDGE, 30), (BOOM_RANDOM, 65)]),
    (9, 16, 4, 7, [(BOOM_RANDOM, 40), (BOOM_FIX_POSITION, 80), (BOOM_ON_EDGE, 105)]),
    (9, 16, 4, 8, [(RING_TWO, 45), (BOOM_RANDOM, 80)]),
    (9, 16, 4, 0, [(BOOM_RANDOM, 30), (BOOM_IN_EDGE, 65), (BOOM_RANDOM, 100)]),
    (9, 16, 4, 1, [(BOOM_ON_EDGE, 35), (BOOM_FIX_POSITION, 70)]),
    (9, 14, 5, 4, [(BOOM_RANDOM, 30), (RING_TWO, 65), (BOOM_IN_EDGE, 100)]),
    (9, 16, 4, 2, [(BOOM_FIX_POSITION, 50), (BOOM_RANDOM, 70), (BOOM_ON_EDGE, 105)]),
    (9, 16, 4, 3, [(BOOM_RANDOM, 30), (BOOM_IN_EDGE, 65), (BOOM_RANDOM, 100)]),
    (9, 16, 6, 5, [(RING_TWO, 30), (BOOM_ON_EDGE, 60), (BOOM_RANDOM, 95)]),
    (9, 16, 4, 6, [(BOOM_RANDOM, 40), (BOOM_FIX_POSITION, 70), (BOOM_IN_EDGE, 95)]),
    (9, 16, 4, 7, [(BOOM_ON_EDGE, 30), (BOOM_RANDOM, 60), (RING_TWO, 95)]),
    (9, 16, 6, 8, [(BOOM_RANDOM, 25), (BOOM_ON_EDGE, 55), (BOOM_RANDOM, 90)]),
    (9, 16, 4, 1, [(BOOM_FIX_POSITION, 40), (BOOM_ON_EDGE, 65), (BOOM_RANDOM, 95)]),
    (9, 16, 6, 4, [(BOOM_RANDOM, 25), (BOOM_ON_EDGE, 65), (BOOM_IN_EDGE, 90)]),
    (9, 16, 4, 5, [(BOOM_RANDOM, 25), (BOOM_ON_EDGE, 50), (BOOM_RANDOM, 75),
                   (BOOM_FIX_POSITION, 40)]),
]

# Level numbers (from 1) that are meant to be easier than the level before:
# a smaller board after a step up gives a breath before the next stretch.
BREATHERS = {14, 24, 34, 51}

# The time a quick player needs per pair: about 1.2 s to find it and 0.3 s
# for each of the two taps (the catalogue player's default pace).
PLAYER_SECONDS_PER_PAIR = 1.8

# The share of a level's limit that the quick player uses, at level numbers
# between which it rises in a straight line. Three kinds of player finish
# three stretches: one twice as slow as the quick player still clears levels
# 1 to 20, one half again as slow clears 1 to 40, and the quick player clears
# every level, the last twenty with a tenth to a third of the time left.
USED_SHARE = [(1, 0.24), (20, 0.43), (21, 0.45), (40, 0.58), (41, 0.72),
              (60, 0.85)]
# A breather is this much less of its limit used.
BREATHER_SHARE = 0.04


def used_share(index):
    number = index + 1
    for (a, share_a), (b, share_b) in zip(USED_SHARE, USED_SHARE[1:]):
        if a <= number <= b:
            share = share_a + (share_b - share_a) * (number - a) / (b - a)
            break
    if number in BREATHERS:
        share -= BREATHER_SHARE
    return share


def limit_time(index, columns, rows):
    pairs = columns * rows // 2
    return int(math.ceil(pairs * PLAYER_SECONDS_PER_PAIR / used_share(index)))


# No fuse outlasts its level: a bomb left alone goes off at the latest this
# many seconds before time is up, so every bomb is a threat to be met. Up to
# level 40 that is a bomb's whole fuse, since the slower players must reach a
# bomb's tile through a full board; from level 41 on fuses are shorter still,
# and a player who dawdles loses the level to a bomb before the clock.
FUSE_MARGIN = 5
LATE_LEVELS = 41
LATE_FUSE = 100
# The defuse lesson's bombs tick long enough to be read, matched or defused.
LESSON_FUSE = 60


def fuse_seconds(index, spawn, limit):
    longest = limit - spawn - FUSE_MARGIN
    if index + 1 <= 4:
        return min(longest, LESSON_FUSE)
    if index + 1 >= LATE_LEVELS:
        return min(longest, LATE_FUSE)
    return longest


def boom_map(index, mode, spawn, columns, rows, limit):
    # Fixed bombs sit near the middle of the board and come early, while the
    # middle is still full.
    position = {"row": rows // 2, "column": columns // 2} \
        if mode == BOOM_FIX_POSITION else {"row": 0, "column": 0}
    fuse = fuse_seconds(index, spawn, limit)
    return {"position": position, "timeLength": fuse, "timeRemain": fuse,
            "timeSpaw": spawn, "genMode": mode}


def game_level(number, columns, rows, repeat, rule, booms, limit):
    return {
        "number": number,
        "totalRow": rows,
        "totalColumn": columns,
        "itemRepeat": repeat,
        "scroll": rule,
        "boomMaps": [boom_map(number - 1, m, s, columns, rows, limit)
                     for m, s in booms],
        "levelRewards": [],
        "limitTime": limit,
        "timeExchange": 10,
    }


def build_levels():
    levels = []
    for index, (columns, rows, repeat, rule, booms) in enumerate(LEVELS):
        limit = limit_time(index, columns, rows)
        levels.append(game_level(index + 1, columns, rows, repeat, rule,
                                 booms, limit))
    return levels


def tutorial_level():
    # Twenty tiles in ten pictures, no shift, no bombs: the tutorial's fixed
    # layout needs exactly this shape.
    return game_level(1, 4, 5, 2, 0, [], 300)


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
