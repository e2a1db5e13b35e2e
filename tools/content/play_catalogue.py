#!/usr/bin/env python3
"""Plays the level catalogue with the catalogue player over several seeds and
prints one Markdown row per level: wins, the share of the limit used and the
time left (means over the runs that cleared the level), how levels were lost.

    tools/content/play_catalogue.py [--sim build/bin/zunder-sim] [--runs 10]
                                    [--pace 1.0] [--levels A-B] [--bands]

With --bands it prints one row per stretch of twenty levels instead: levels
cleared, bombs defused by matching and bombs gone off, summed over the runs.
"""
import argparse
import json
import statistics
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def play(sim, seed, pace, levels):
    command = [sim, "--catalogue", "--seed", str(seed), "--pace", str(pace)]
    if levels:
        command += ["--levels", levels]
    out = subprocess.run(command, capture_output=True, text=True, check=False)
    if out.returncode not in (0, 1):
        raise SystemExit(f"{sim} failed: {out.stderr.strip()}")
    rows = [json.loads(line) for line in out.stdout.splitlines() if line.strip()]
    return [row for row in rows if "summary" not in row]


def print_bands(by_level, width=20):
    print("| Levels | Cleared | Bombs defused | Bombs gone off |")
    print("|---|---|---|---|")
    for first in range(1, max(by_level) + 1, width):
        runs = [r for n in range(first, first + width) for r in by_level.get(n, [])]
        if not runs:
            continue
        cleared = sum(r["result"] == "cleared" for r in runs)
        defused = sum(r["bombsDefused"] for r in runs)
        went_off = sum(r["bombsWentOff"] for r in runs)
        print(f"| {first}-{first + width - 1} | {cleared}/{len(runs)} | {defused} | {went_off} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sim", default=str(ROOT / "build" / "bin" / "zunder-sim"))
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--pace", type=float, default=1.0)
    parser.add_argument("--levels", default="")
    parser.add_argument("--bands", action="store_true")
    args = parser.parse_args()

    by_level = {}
    for seed in range(1, args.runs + 1):
        for row in play(args.sim, seed, args.pace, args.levels):
            by_level.setdefault(row["level"], []).append(row)

    if args.bands:
        print_bands(by_level)
        return
    print("| Level | Size | Rule | Limit | Won | Used | Left | Lost by |")
    print("|---|---|---|---|---|---|---|---|")
    for number in sorted(by_level):
        runs = by_level[number]
        won = [r for r in runs if r["result"] == "cleared"]
        used = statistics.mean(r["played"] / r["limit"] for r in won) if won else 0
        left = statistics.mean(r["timeLeft"] for r in won) if won else 0
        lost = {}
        for r in runs:
            if r["result"] != "cleared":
                reason = "no pair" if r.get("dealtWithoutPair") else r["lostBy"]
                lost[reason] = lost.get(reason, 0) + 1
        lost_text = ", ".join(f"{k} {v}" for k, v in sorted(lost.items())) or "-"
        first = runs[0]
        print(f"| {number} | {first['size']} | {first['rule']} | {first['limit']} | "
              f"{len(won)}/{len(runs)} | {used:.0%} | {left:.0f} | {lost_text} |")


if __name__ == "__main__":
    main()
