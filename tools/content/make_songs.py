#!/usr/bin/env python3
"""Makes the small music list the game ships, so the music chooser works
offline: two songs synthesised with SoX and encoded as MP3 with LAME into
assets/resources/Music/, and music_list.json naming them beside the
built-in track.

    tools/content/make_songs.py

Each song is a 24-second loop: an arpeggio over a chord progression, a bass
on the beats and a simple lead, mixed on a circular timeline so the end
flows into the start. SoX runs in repeatable mode and LAME writes no tags
that change between runs, so reruns give the same files.
"""
import array
import json
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "resources" / "Music"
RATE = 44100
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

SONGS = [
    {
        "id": "morning_walk",
        "title": "Morning Walk",
        "subTitle": "Light and easy",
        "bpm": 100,
        "chords": [["C", "E", "G"], ["A", "C", "E"], ["F", "A", "C"], ["G", "B", "D"]] * 2,
        "arp": "pluck",
        "lead": ["E5", "G5", "A5", "G5", "C6", "B5", "A5", "G5"],
    },
    {
        "id": "tea_garden",
        "title": "Tea Garden",
        "subTitle": "Slow and calm",
        "bpm": 80,
        "chords": [["D", "F", "A"], ["G", "B", "D"], ["C", "E", "G"], ["A", "C", "E"]],
        "arp": "sine",
        "lead": ["A5", "F5", "D6", "C6"],
    },
]


def freq(note):
    name, octave = note[:-1], int(note[-1])
    midi = 12 * (octave + 1) + NOTES[name[0]] + (1 if name.endswith("#") else 0)
    return 440.0 * 2 ** ((midi - 69) / 12)


def sox(*args):
    subprocess.run(["sox", "-R", "-q", *map(str, args)], check=True)


def tone(tmp, cache, voice, note, length):
    key = (voice, note, round(length, 4))
    if key not in cache:
        path = tmp / f"n{len(cache)}.wav"
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", path, "synth", f"{length:.4f}", voice,
            f"{freq(note):.3f}", "fade", "t", "0.005", f"{length:.4f}", f"{length * 0.6:.4f}")
        with wave.open(str(path)) as w:
            cache[key] = array.array("h", w.readframes(w.getnframes()))
    return cache[key]


def make_song(song, tmp):
    beat = 60.0 / song["bpm"]
    bars = len(song["chords"])
    repeats = max(1, round(24 / (bars * 4 * beat)))
    total = int(round(bars * repeats * 4 * beat * RATE))
    mix = array.array("d", bytes(8 * total))
    cache = {}

    def add(start, voice, note, length, volume):
        offset = int(round(start * RATE))
        for i, s in enumerate(tone(tmp, cache, voice, note, length)):
            mix[(offset + i) % total] += s * volume

    for r in range(repeats):
        for b, chord in enumerate(song["chords"]):
            t0 = (r * bars + b) * 4 * beat
            for beat_no in range(4):
                add(t0 + beat_no * beat, "pluck", chord[0] + "2", beat * 0.9, 0.5)
            for i, step in enumerate([0, 1, 2, 1, 0, 1, 2, 1]):
                add(t0 + i * beat / 2, song["arp"], chord[step] + "4", beat * 0.7, 0.2)
            lead = song["lead"][(r * bars + b) % len(song["lead"])]
            add(t0, "triangle", lead, beat * 3.6, 0.25)
    peak = max(abs(v) for v in mix) or 1.0
    pcm = array.array("h", (int(v * 28000.0 / peak) for v in mix))
    dry = tmp / f"{song['id']}_dry.wav"
    with wave.open(str(dry), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    wet = tmp / f"{song['id']}.wav"
    sox(dry, wet, "reverb", "30", "50", "60", "gain", "-n", "-2")
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", str(wet),
                    str(OUT / f"{song['id']}.mp3")], check=True)


def main():
    for tool in ("sox", "lame"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install sox lame")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as d:
        for song in SONGS:
            make_song(song, Path(d))
    # Song addresses are file:// names beside the list, read from the list's own folder.
    entries = [{"id": "default_bg", "title": "Zunder Theme", "subTitle": "Built in", "url": ""}]
    entries += [{"id": s["id"], "title": s["title"], "subTitle": s["subTitle"],
                 "url": f"file://{s['id']}.mp3"} for s in SONGS]
    (OUT / "music_list.json").write_text(json.dumps({"dataList": entries}, indent=1) + "\n")
    print(f"songs written to {OUT}")


if __name__ == "__main__":
    main()
