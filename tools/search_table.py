#!/usr/bin/env python3
"""Renders the stroke search's per-level records into the committed table.

    tools/search_table.py [--check]

Reads docs/levels/search/<level>.json (the levels as they stand, written by
`stroke_search --record docs/levels/search`; an optional "note" in a record is shown under
its table) and docs/levels/search/before/<level>.json
(the same figures kept from before the levels were tuned with the search) and writes
docs/levels/search.md: one table of each. --check writes nothing and fails when the file
is not what the records give.
"""
import argparse
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORDS = os.path.join(ROOT, "docs", "levels", "search")
TABLE = os.path.join(ROOT, "docs", "levels", "search.md")


def records(folder):
    found = []
    for path in glob.glob(os.path.join(folder, "Level*.json")):
        m = re.fullmatch(r"Level([0-9]+)\.json", os.path.basename(path))
        if m:
            with open(path, encoding="utf-8") as f:
                found.append((int(m.group(1)), json.load(f)))
    return [r for _, r in sorted(found, key=lambda p: p[0])]


def share(count, total):
    return f"{count} ({100.0 * count / total:.2f}%)" if total else str(count)


def row(r):
    n = r["candidates"]
    bypass = "-"
    if "bypass" in r:
        b = r["bypass"]
        bypass = f"without {', '.join(b['without'])}: {share(b['classic'], n)}"
    overlap = "-"
    if "overlap" in r:
        o = r["overlap"]
        if "largest" in o:
            overlap = f"{o['largest']['level']}: {share(o['largest']['finished'], o['of'])}"
        else:
            overlap = f"none (of {o['of']})"
    t = r.get("finishSeconds")
    times = f"{t['fastest']:.1f} / {t['median']:.1f} / {t['slowest']:.1f}" if t else "-"
    return (f"| {r['level']} | {n} ({r.get('twoStroke', 0)}) | {share(r['classic'], n)} | "
            f"{share(r['countdownThreeStars'], n)} | {bypass} | {overlap} | {times} | "
            f"{r.get('runSeconds', 0):.0f} s, -j {r.get('jobs', 1)} |")


def table(title, rows, text):
    lines = [f"## {title}", "", text, ""]
    if not rows:
        return lines + ["No level has a record yet.", ""]
    lines += ["| Level | candidates (two-stroke) | classic wins | countdown three stars | "
              "bypass | largest overlap (of winners tried) | finish s: fastest / median / slowest"
              " | run |",
              "| --- | --- | --- | --- | --- | --- | --- | --- |"]
    lines += [row(r) for r in rows]
    searches = sorted({r.get("search", "") for r in rows})
    lines += ["", "Searched with: " + "; ".join(f"`{s}`" for s in searches), ""]
    notes = [f"- {r['level']}: {r['note']}" for r in rows if r.get("note")]
    if notes:
        lines += notes + [""]
    return lines


def render():
    lines = ["# How easily each level falls", "",
             "The stroke search's figures per level (see docs/developing.md, Designing levels):",
             "the candidates tried, how many finish the level in classic mode and how many of",
             "those finish in countdown mode with three stars, the wins on a copy without the",
             "level's featured elements (a bypass: any win there means an element is not",
             "needed), the other level its winners finish most often, and the winners' level",
             "seconds to the finish. Rendered by `tools/search_table.py` from the records in",
             "`docs/levels/search/`; do not edit by hand.", ""]
    lines += table("The levels now", records(RECORDS),
                   "Each level's record as last searched.")
    lines += table("Before the levels were tuned with the search",
                   records(os.path.join(RECORDS, "before")),
                   "The same figures, kept from the levels as they were first measured.")
    return "\n".join(lines).rstrip() + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the table is stale")
    args = parser.parse_args()
    text = render()
    if args.check:
        current = open(TABLE, encoding="utf-8").read() if os.path.exists(TABLE) else ""
        if current != text:
            print(f"{os.path.relpath(TABLE, ROOT)} is stale: run tools/search_table.py",
                  file=sys.stderr)
            return 1
        return 0
    os.makedirs(os.path.dirname(TABLE), exist_ok=True)
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
