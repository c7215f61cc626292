#!/usr/bin/env python3
"""Frames a second of the real window with a heap of strokes on screen.

    bench/window_heap.py [--app PATH] [--strokes N] [--points N] [--frames N]

Writes a level with N strokes (as the drawing manager outlines them: 0.11 apart, 0.14
wide, gently bent) dropped into the play area of a copy of the shipped assets, and runs
the window twice: for --warmup frames and for that many plus --frames. The difference of
the two wall-clock times over --frames is the time of a frame of the timed ones (start-up,
loading and the warm-up cancel out). The window holds frames to 60 a second at most. Run it
on a display (DISPLAY, e.g. under Xvfb).
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH = 0.14


def outline(points):
    """The drawing manager's band outline: left side from the last point back, then the right."""
    n = len(points)
    out = [None] * (2 * n)
    angle = 0.0
    for i, (x, y) in enumerate(points):
        if i + 1 < n:
            nx, ny = points[i + 1]
            angle = math.atan2(y - ny, x - nx) + math.pi / 2
        cx, cy = math.cos(angle) * WIDTH / 2, math.sin(angle) * WIDTH / 2
        out[n - 1 - i] = [x - cx, y - cy]
        out[n + i] = [x + cx, y + cy]
    return out


def stroke(index, count, points, rng):
    per_row = max(1, int(5.0 / (0.11 * (points - 1) + 0.2)))
    x = -2.5 + (index % per_row + 0.5) * 5.0 / per_row
    y = -4.3 + 0.3 * (index // per_row)
    heading = rng.uniform(-0.3, 0.3)
    bend = rng.uniform(-0.6, 0.6) / max(1, points - 2)
    centre = [(0.0, 0.0)]
    for _ in range(points - 1):
        px, py = centre[-1]
        centre.append((px + 0.11 * math.cos(heading), py + 0.11 * math.sin(heading)))
        heading += bend
    mx, my = centre[len(centre) // 2]
    centre = [(px - mx, py - my) for px, py in centre]
    return {
        "name": "Drawing%d" % index,
        "tag": "DynamicScribble",
        "layer": "Drawing",
        "transform": {"position": [round(x, 4), round(y, 4)]},
        "components": [
            {"type": "LineRenderer", "sortingLayerName": "Default", "sortingOrder": 10,
             "useWorldSpace": False, "startWidth": WIDTH, "endWidth": WIDTH, "material": "Line",
             "positions": [[round(px, 5), round(py, 5), 0] for px, py in centre]},
            {"type": "Rigidbody2D", "mass": points, "angularDamping": 0.05},
            {"type": "PolygonCollider2D", "sharedMaterial": "Stroke",
             "points": [[round(px, 5), round(py, 5)] for px, py in outline(centre)]},
        ],
    }


def scene(count, points):
    rng = random.Random(count * 131 + points)
    objects = [
        {"prefab": "LevelSetup"},
        {"prefab": "SideWalls"},
        {"prefab": "Wall", "name": "Floor", "transform": {"position": [0, -4.85]},
         "components": [{"type": "SpriteRenderer", "size": [5.375, 0.25]},
                        {"type": "BoxCollider2D", "size": [5.375, 0.25]}]},
    ]
    objects += [stroke(i, count, points, rng) for i in range(count)]
    return {"objects": objects}


def run(app, assets, data, frames, limit):
    """Seconds the window took for `frames` frames; None when it took longer than `limit`."""
    start = time.monotonic()
    try:
        result = subprocess.run([app, "--assets", assets, "--data-dir", data, "--scene", "Heap",
                                 "--mute", "--frames", str(frames)], capture_output=True,
                                text=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        sys.exit("the app failed: " + (result.stderr or result.stdout).strip())
    return time.monotonic() - start


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "release", "app", "scribball"))
    ap.add_argument("--strokes", type=int, default=200)
    ap.add_argument("--points", type=int, default=14)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--warmup", type=int, default=60,
                    help="frames run before the timed ones (the heap falls and settles)")
    ap.add_argument("--limit", type=float, default=120,
                    help="seconds a run may take before the frame rate counts as collapsed")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run it on a display (for example under Xvfb)")
    with tempfile.TemporaryDirectory() as scratch:
        assets = os.path.join(scratch, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        with open(os.path.join(assets, "scenes", "Heap.json"), "w") as f:
            json.dump(scene(args.strokes, args.points), f)
        data = os.path.join(scratch, "data")
        short = run(args.app, assets, data, args.warmup, args.limit)
        long = run(args.app, assets, data, args.warmup + args.frames, args.limit) if short else None
        if long is None:
            frames = args.warmup if short is None else args.warmup + args.frames
            print("%d strokes of %d points: %d frames took longer than %g s (under %.2f frames"
                  " a second)" % (args.strokes, args.points, frames, args.limit, frames / args.limit))
            return 0
        seconds = (long - short) / args.frames
        print("%d strokes of %d points: %.2f ms a frame, %.1f frames a second (frames %d to %d)"
              % (args.strokes, args.points, seconds * 1e3, 1 / seconds, args.warmup,
                 args.warmup + args.frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
