#!/usr/bin/env python3
"""Lays out the web page of scribball for serving.

Usage: web_pack.py GAME_FOLDER SOURCE_ROOT OUT_FOLDER

GAME_FOLDER holds the linked game (scribball.js, scribball.wasm, scribball.data),
SOURCE_ROOT the page's own files (web/) and the game's icon (data/icons/). Every file but the page (index.html) and its
service worker (sw.js) is named by its content (scribball.3f2a9c01de.wasm), so that it can
be cached for good; the page and the worker are told the names. Each file that shrinks is
also written compressed ahead of time, as NAME.gz (gzip) and NAME.br (brotli), for
tools/web_serve.py to send as they are. Prints the sizes.
"""
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

GAME = ("scribball.js", "scribball.wasm", "scribball.data")
# The page's files, in the order the page's references to them must be rewritten (the
# manifest names the icons, so they are named first).
WEB = {
    "icon.svg": "data/icons/hicolor/scalable/apps/scribball.svg",
    "icon-512.png": "data/icons/hicolor/512x512/apps/scribball.png",
    "icon-192.png": "web/icon-192.png",
    "icon-maskable-512.png": "web/icon-maskable-512.png",
    "paper.svg": "web/paper.svg",
    "manifest.json": "web/manifest.json",
    "page.js": "web/page.js",
}
# What the page downloads before the game starts (the progress bar's files).
LOADED = ("scribball.js", "scribball.wasm", "scribball.data")
COMPRESSED = (".js", ".wasm", ".data", ".json", ".svg", ".html")


def content_name(path: pathlib.Path) -> str:
    digest = hashlib.sha256(path.read_bytes()).hexdigest()[:10]
    return f"{path.stem}.{digest}{path.suffix}"


def compress(path: pathlib.Path) -> int:
    """Writes PATH.gz and PATH.br where they are smaller; returns the smallest size."""
    raw = path.read_bytes()
    best = len(raw)
    if path.suffix not in COMPRESSED:
        return best
    gz = gzip.compress(raw, compresslevel=9, mtime=0)
    if len(gz) < len(raw):
        path.with_name(path.name + ".gz").write_bytes(gz)
        best = min(best, len(gz))
    br = path.with_name(path.name + ".br")
    subprocess.run(["brotli", "-q", "11", "-f", "-o", str(br), str(path)], check=True)
    if br.stat().st_size < len(raw):
        best = min(best, br.stat().st_size)
    else:
        br.unlink()
    return best


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    game, root, out = (pathlib.Path(a) for a in sys.argv[1:])
    web = root / "web"
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    names = {}  # plain name -> content name
    def place(source: pathlib.Path, name: str, text_edit=None):
        data = source.read_bytes()
        if text_edit:
            data = text_edit(data.decode("utf-8")).encode("utf-8")
        staged = out / name
        staged.write_bytes(data)
        named = out / content_name(staged)
        staged.rename(named)
        names[name] = named.name

    def rewrite(text: str) -> str:
        for plain, named in names.items():
            text = re.sub(r'(?<![\w.-])' + re.escape(plain) + r'(?![\w.-])', named, text)
        return text

    for file in GAME:
        place(game / file, file)
    for file, source in WEB.items():
        place(root / source, file, rewrite if file == "manifest.json" else None)

    table = {}
    for plain, named in names.items():
        table[plain] = {"url": named, "bytes": (out / named).stat().st_size,
                        "wire": compress(out / named), "load": plain in LOADED}
    table["sw.js"] = {"url": "sw.js", "bytes": 0, "wire": 0, "load": False}

    page = rewrite((web / "index.html").read_text(encoding="utf-8"))
    page = page.replace("window.scribballFiles = {};",
                        "window.scribballFiles = " + json.dumps(table, separators=(",", ":")) + ";")
    (out / "index.html").write_text(page, encoding="utf-8")

    version = hashlib.sha256(page.encode("utf-8")).hexdigest()[:12]
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace('const VERSION = "dev";', f'const VERSION = "{version}";')
    worker = worker.replace("const FILES = [];", "const FILES = " +
                            json.dumps(sorted(names.values())) + ";")
    (out / "sw.js").write_text(worker, encoding="utf-8")
    for file in ("index.html", "sw.js"):
        table[file] = {"bytes": (out / file).stat().st_size, "wire": compress(out / file)}

    first = sum(info["wire"] for info in table.values())
    for plain, info in sorted(table.items()):
        print(f"web_pack: {plain:24} {info['bytes']:>9} bytes, {info['wire']:>9} compressed")
    print(f"web_pack: {first} bytes compressed in all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
