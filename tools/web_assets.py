#!/usr/bin/env python3
"""Prepares the files the web page packs: the game's assets with their sounds encoded as
Ogg Vorbis, and the two fonts cut down to the characters the game can show.

Usage: web_assets.py SOURCE_ROOT FONT_FOLDER OUT_FOLDER

Writes OUT_FOLDER/assets (a copy of SOURCE_ROOT/assets; every .wav becomes a .ogg, which
the audio clip loader reads as well) and OUT_FOLDER/fonts (DejaVuSans.ttf and
DejaVuSans-Bold.ttf with printable ASCII plus every other character written in the
assets or in the code's text). The recorded solutions stay: the page replays them and
the hint shows their strokes. Needs oggenc (vorbis-tools) and pyftsubset (fonttools).
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys

FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
# Vorbis quality 4 (about 64 kbit/s for a mono 22 kHz loop): no audible loss for the
# game's soft synthesised sounds at a twentieth of the size.
OGG_QUALITY = "4"
CODE_FOLDERS = ("game", "framework", "engine", "app")


def shown_characters(root: pathlib.Path) -> str:
    """Printable ASCII and every other character the assets' texts or the code hold."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for file in (root / "assets").rglob("*.json"):
        def walk(value):
            if isinstance(value, str):
                chars.update(value)
            elif isinstance(value, dict):
                for v in value.values():
                    walk(v)
            elif isinstance(value, list):
                for v in value:
                    walk(v)
        walk(json.loads(file.read_text(encoding="utf-8")))
    for folder in CODE_FOLDERS:
        for file in (root / folder).rglob("*"):
            if file.suffix in (".cpp", ".hpp"):
                chars.update(c for c in file.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return "".join(sorted(c for c in chars if c.isprintable() or c == " "))


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root, fonts, out = (pathlib.Path(a) for a in sys.argv[1:])
    assets = out / "assets"
    if assets.exists():
        shutil.rmtree(assets)
    shutil.copytree(root / "assets", assets)
    for wav in sorted(assets.rglob("*.wav")):
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", str(wav.with_suffix(".ogg")),
                        str(wav)], check=True)
        wav.unlink()

    (out / "fonts").mkdir(parents=True, exist_ok=True)
    text = out / "fonts" / "characters.txt"
    text.write_text(shown_characters(root), encoding="utf-8")
    for name in FONTS:
        subprocess.run(["pyftsubset", str(fonts / name), f"--text-file={text}",
                        f"--output-file={out / 'fonts' / name}"], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
