#!/usr/bin/env python3
"""Makes the game's sounds with SoX into assets/resources/Sounds/: the ten
effects and the built-in background track, all Ogg Vorbis.

    tools/content/make_sounds.py

Effects are short synthesised clips, normalised to -1 dBFS. The track is a
64-second loop in C major at 120 beats a minute: notes are synthesised by
SoX, placed on a circular timeline (tails that run past the end come back
in at the start) and reverberated over three copies of the loop, of which
the middle one is kept, so the end flows into the beginning without a seam.
SoX runs in repeatable mode and oggenc gets a fixed stream serial, so reruns
give the same files.
"""
import array
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "resources" / "Sounds"
RATE = 44100


def sox(*args):
    subprocess.run(["sox", "-R", "-q", *map(str, args)], check=True)


def encode(wav, name, quality):
    subprocess.run(["oggenc", "-Q", "--serial", "1", "-q", str(quality),
                    "-o", str(OUT / f"{name}.ogg"), str(wav)], check=True)


# --- effects ---------------------------------------------------------------

EFFECTS = {
    # A light wooden tick.
    "button_click": [
        ["synth", "0.07", "sine", "1400:900", "synth", "0.07", "pinknoise",
         "mix", "fade", "0", "0.07", "0.06", "highpass", "300"],
    ],
    # A soft rising blip as a tile lights up.
    "tile_selected": [
        ["synth", "0.13", "sine", "660:990", "fade", "0.005", "0.13", "0.09"],
    ],
    # Two bright notes, a fifth apart.
    "pair_match": [
        ["synth", "0.14", "pluck", "E6", "fade", "0", "0.14", "0.02"],
        ["synth", "0.34", "pluck", "B6", "fade", "0", "0.34", "0.25"],
    ],
    # A low downward buzz.
    "pair_failed": [
        ["synth", "0.32", "square", "240:150", "lowpass", "900",
         "fade", "0.005", "0.32", "0.15"],
    ],
    # A short fanfare: C E G and a held high C.
    "win": [
        ["synth", "0.16", "pluck", "C5", "fade", "0", "0.16", "0.03"],
        ["synth", "0.16", "pluck", "E5", "fade", "0", "0.16", "0.03"],
        ["synth", "0.16", "pluck", "G5", "fade", "0", "0.16", "0.03"],
        ["synth", "0.7", "pluck", "C6", "pluck", "E6", "pluck", "G6",
         "fade", "0", "0.7", "0.5"],
    ],
    # A deep rumble with a crack in front.
    "bomb_fire": [
        ["synth", "1.2", "brownnoise", "synth", "1.2", "sine", "mix",
         "120:40", "lowpass", "700", "fade", "0.003", "1.2", "1.0"],
    ],
    # A sparkling run upwards for a reward.
    "reward_shown": [
        ["synth", "0.09", "pluck", "G5", "fade", "0", "0.09", "0.02"],
        ["synth", "0.09", "pluck", "C6", "fade", "0", "0.09", "0.02"],
        ["synth", "0.09", "pluck", "E6", "fade", "0", "0.09", "0.02"],
        ["synth", "0.09", "pluck", "G6", "fade", "0", "0.09", "0.02"],
        ["synth", "0.5", "pluck", "C7", "pluck", "G6",
         "fade", "0", "0.5", "0.4"],
    ],
    # Two sagging notes: better luck next time.
    "no_reward": [
        ["synth", "0.3", "triangle", "392:370", "fade", "0.01", "0.3", "0.08"],
        ["synth", "0.55", "triangle", "330:290", "fade", "0.01", "0.55", "0.4"],
    ],
    # A soft clock tick for each of the level's last seconds.
    "time_tick": [
        ["synth", "0.05", "sine", "1900:1500", "synth", "0.05", "pinknoise",
         "mix", "fade", "0", "0.05", "0.045", "lowpass", "3000"],
    ],
    # A tiny bubble pop for each counted star.
    "bubble_popping": [
        ["synth", "0.06", "sine", "500:1500", "fade", "0", "0.06", "0.04"],
    ],
}


def make_effect(name, parts, tmp):
    pieces = []
    for i, part in enumerate(parts):
        piece = tmp / f"{name}_{i}.wav"
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", piece, *part)
        pieces.append(piece)
    joined = tmp / f"{name}.wav"
    sox(*pieces, joined, "pad", "0", "0.12", "gain", "-6", "reverb", "20", "50", "30",
        "gain", "-n", "-1")
    encode(joined, name, 5)


# --- background track --------------------------------------------------------

BPM = 120
BEAT = 60.0 / BPM
BARS = 32
LOOP = BARS * 4 * BEAT  # 64 s

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """'C4' or 'F#3' -> Hz."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_NAMES[name[0]] + (1 if name.endswith("#") else 0)
    midi = 12 * (octave + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


CHORDS = {
    "C": ["C", "E", "G"], "G": ["G", "B", "D"], "Am": ["A", "C", "E"],
    "F": ["F", "A", "C"], "Dm": ["D", "F", "A"], "Em": ["E", "G", "B"],
}
PROGRESSION = ["C", "G", "Am", "F", "C", "G", "F", "G",
               "Am", "Em", "F", "C", "Dm", "G", "C", "G"]

# Melody phrases, one list per bar: (beat, length in beats, note).
PHRASE_A = [
    [(0, 1, "E5"), (1, 1, "G5"), (2, 1.5, "C6"), (3.5, 0.5, "B5")],
    [(0, 1, "B5"), (1, 1, "D6"), (2, 2, "G5")],
    [(0, 1, "A5"), (1, 0.5, "C6"), (1.5, 0.5, "B5"), (2, 2, "A5")],
    [(0, 1, "F5"), (1, 1, "A5"), (2, 1, "C6"), (3, 1, "A5")],
    [(0, 1.5, "G5"), (1.5, 0.5, "E5"), (2, 1, "G5"), (3, 1, "C6")],
    [(0, 1, "D6"), (1, 1, "B5"), (2, 2, "G5")],
    [(0, 1, "A5"), (1, 1, "F5"), (2, 1, "A5"), (3, 1, "C6")],
    [(0, 3, "B5"), (3, 1, "G5")],
]
PHRASE_B = [
    [(0, 1, "C6"), (1, 1, "B5"), (2, 2, "A5")],
    [(0, 1, "G5"), (1, 1, "B5"), (2, 2, "E5")],
    [(0, 1, "F5"), (1, 1, "A5"), (2, 1, "C6"), (3, 1, "F6")],
    [(0, 2, "E6"), (2, 1, "C6"), (3, 1, "G5")],
    [(0, 1, "F5"), (1, 1, "A5"), (2, 2, "D6")],
    [(0, 1, "D6"), (1, 0.5, "C6"), (1.5, 0.5, "B5"), (2, 2, "G5")],
    [(0, 1, "E5"), (1, 1, "G5"), (2, 2, "C6")],
    [(0, 2, "B5"), (2, 1, "D6"), (3, 1, "B5")],
]


def events():
    """(start seconds, instrument, note or None, length seconds, volume)."""
    out = []
    melody = PHRASE_A + PHRASE_B
    for bar in range(BARS):
        chord = CHORDS[PROGRESSION[bar % len(PROGRESSION)]]
        t0 = bar * 4 * BEAT
        # Bass: root on beats 1 and 3, fifth on 2 and 4 in the second half.
        root, fifth = chord[0] + "2", chord[2] + ("3" if chord[2] < chord[0] else "2")
        for beat in range(4):
            note = root if beat % 2 == 0 or bar < 16 else fifth
            out.append((t0 + beat * BEAT, "bass", note, BEAT * 0.9, 0.55))
        # Arpeggio in eighths, up and down the chord.
        pattern = [0, 1, 2, 1, 0, 1, 2, 1]
        for i, step in enumerate(pattern):
            out.append((t0 + i * BEAT / 2, "arp", chord[step] + "4",
                        BEAT * 0.8, 0.22))
        # Melody rests in the first four bars of each half, so the loop
        # breathes; the phrases alternate after that.
        if bar % 16 >= 2:
            for beat, length, note in melody[bar % 16]:
                out.append((t0 + beat * BEAT, "lead", note,
                            length * BEAT * 0.95, 0.32))
        # Soft shaker on the off-beats, a kick on 1 and 3.
        for i in range(8):
            if i % 2 == 1:
                out.append((t0 + i * BEAT / 2, "shaker", None, 0.06, 0.07))
        for beat in (0, 2):
            out.append((t0 + beat * BEAT, "kick", None, 0.18, 0.5))
    return out


VOICES = {
    "bass": lambda f, d: ["synth", d, "pluck", f, "lowpass", "700"],
    "arp": lambda f, d: ["synth", d, "pluck", f, "lowpass", "2500"],
    "lead": lambda f, d: ["synth", d, "triangle", f, "synth", d, "sine",
                          "mix", f, "tremolo", "5", "15", "lowpass", "4000"],
    "shaker": lambda f, d: ["synth", d, "whitenoise", "highpass", "5000",
                            "lowpass", "9000"],
    "kick": lambda f, d: ["synth", d, "sine", "110:45"],
}


def note_samples(voice, note, length, tmp, cache):
    key = (voice, note, round(length, 4))
    if key in cache:
        return cache[key]
    path = tmp / f"note{len(cache)}.wav"
    f = f"{freq(note):.3f}" if note else "0"
    attack = 0.004 if voice != "lead" else 0.03
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", path,
        *VOICES[voice](f, f"{length:.4f}"),
        "fade", "t", attack, f"{length:.4f}", f"{min(length * 0.6, 0.25):.4f}")
    with wave.open(str(path)) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
    cache[key] = samples
    return samples


def make_track(tmp):
    total = int(round(LOOP * RATE))
    mix = array.array("d", bytes(8 * total))
    cache = {}
    for start, voice, note, length, volume in events():
        samples = note_samples(voice, note, length, tmp, cache)
        offset = int(round(start * RATE))
        for i, s in enumerate(samples):
            mix[(offset + i) % total] += s * volume
    peak = max(abs(v) for v in mix) or 1.0
    scale = 30000.0 / peak
    pcm = array.array("h", (int(v * scale) for v in mix))
    loop = tmp / "loop.wav"
    with wave.open(str(loop), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    # Reverb over three copies; keep the middle one so the room's tail at
    # the end matches the start.
    wet = tmp / "wet.wav"
    sox(loop, loop, loop, "-c", "2", wet, "lowpass", "11000", "reverb", "35", "50", "70",
        "gain", "-n", "-3")
    final = tmp / "track.wav"
    sox(wet, final, "trim", f"{LOOP:.6f}", f"{LOOP:.6f}")
    encode(final, "background_music", 4)


def main():
    for tool in ("sox", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install sox vorbis-tools")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as d:
        tmp = Path(d)
        for name, parts in EFFECTS.items():
            make_effect(name, parts, tmp)
        make_track(tmp)
    print(f"sounds written to {OUT}")


if __name__ == "__main__":
    main()
