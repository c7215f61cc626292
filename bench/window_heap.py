#!/usr/bin/env python3
"""Frames a second of the real window with a heap of strokes on screen.

    bench/window_heap.py [--app PATH] [--strokes N] [--points N] [--phases LIST]
                         [--repeat N] [--size WxH] [--cpus LIST] [--plain] [--renderer NAME]

Writes a level with N strokes (as the drawing manager outlines them: 0.11 apart, 0.14
wide, gently bent, with bodies that settle in heaps as the stroke template's do; --plain
gives plain bodies that never settle) dropped into the play area of a copy of the shipped assets, and times
the window in phases:

- "falling": the frames while the heap falls and piles up (frames 30 to 270);
- "resting": the frames after it has settled (frames 600 to 1,200);
- "still": the settled heap (where a headless run of 600 frames left it) as static
  bodies: the same picture with next to no physics, so what is left is drawing;
- "moving": the settled heap with every stroke turning in place (kinematic bodies, which
  touch nothing): no frame is like the one before, so drawing every stroke is the cost;
- "one": a single stroke (the cost of an almost empty screen).

Each phase is one run of the window for the frames before the timed ones and the timed
ones; the app writes how long every frame took (--frame-times: wall clock from the end of
one frame's presenting to the end of the next one's, and the part of it that was work, not
waiting for the frame's turn), and the timed frames give the frames a second (their number
over their total time) and the median and 95th percentile frame and work. The work shows
the room left under the 60 a second the window holds frames to.
Start-up and loading are not in it. Each phase is run --repeat times; the median run is
reported with the range of all. The window holds frames to 60 a second at most, so 60 is
the best a phase can show. The machine's load (other programs slow the software
rasteriser's threads as well) is printed with each result; --cpus pins the app (and the
rasteriser's threads) to the given cores.
The window draws with its GL path; --renderer NAME draws with SDL's renderer of that name
instead (software, opengl, ...), as the app does when SDL_RENDER_DRIVER names one.
Run it on a display (DISPLAY, e.g. under Xvfb).
"""
import argparse
import json
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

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


def stroke(index, count, points, rng, settles=True):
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
            {"type": "Rigidbody2D", "mass": points, "angularDamping": 0.05,
             "settlesInHeaps": settles},
            {"type": "PolygonCollider2D", "sharedMaterial": "Stroke",
             "points": [[round(px, 5), round(py, 5)] for px, py in outline(centre)]},
        ],
    }


def scene(count, points, settles=True):
    rng = random.Random(count * 131 + points)
    objects = [
        {"prefab": "LevelSetup"},
        {"prefab": "SideWalls"},
        {"prefab": "Wall", "name": "Floor", "transform": {"position": [0, -4.85]},
         "components": [{"type": "SpriteRenderer", "size": [5.375, 0.25]},
                        {"type": "BoxCollider2D", "size": [5.375, 0.25]}]},
    ]
    objects += [stroke(i, count, points, rng, settles) for i in range(count)]
    return {"objects": objects}


SEEN = set()  # lines of the app's log already shown


def run(cmd, frames, timed, limit, scratch):
    """The last `timed` frames' [length, work] (ms) of a run of `frames` frames; None when the
    run took longer than `limit` seconds."""
    log = os.path.join(scratch, "frame-times.txt")
    try:
        result = subprocess.run(cmd + ["--frames", str(frames), "--frame-times", log],
                                capture_output=True, text=True, timeout=limit)
    except subprocess.TimeoutExpired:
        return None
    if result.returncode != 0:
        sys.exit("the app failed: " + (result.stderr or result.stdout).strip())
    for line in result.stderr.splitlines():
        if "drawing with the" in line and line not in SEEN:
            SEEN.add(line)
            print("the app says: " + line.strip())
    with open(log) as f:
        ms = [[float(v) for v in line.split()] for line in f if line.strip()]
    if len(ms) != frames:
        sys.exit("the app ran %d frames of %d" % (len(ms), frames))
    return ms[-timed:]


def settle(app, assets, data, frames, spin=False):
    """The heap where a headless run of `frames` frames leaves it, every stroke made static
    (or, with spin, kinematic and turning in place)."""
    dump = os.path.join(data, "settled.json")
    subprocess.run([app, "--headless", "--assets", assets, "--data-dir", data, "--scene", "Heap",
                    "--frames", str(frames), "--dump", dump], capture_output=True, check=True)
    with open(dump) as f:
        state = json.load(f)
    placed = {}

    def walk(objects):
        for o in objects:
            placed[o["name"]] = o["transform"]
            walk(o.get("children", []))

    for s in state["scenes"]:
        walk(s["objects"])
    with open(os.path.join(assets, "scenes", "Heap.json")) as f:
        level = json.load(f)
    for i, o in enumerate(level["objects"]):
        if o.get("tag") == "DynamicScribble" and o["name"] in placed:
            t = placed[o["name"]]
            o["transform"] = {"position": t["position"][:2], "rotation": t["rotation"]}
            for c in o["components"]:
                if c["type"] == "Rigidbody2D":
                    c["bodyType"] = "KINEMATIC" if spin else "STATIC"
            if spin:
                o["components"].append({"type": "RotateStuff",
                                        "rotationSpeed": (-1) ** i * (10 + 5 * (i % 7))})
    return level


PHASES = {  # name: (scene, frames before, timed frames)
    "falling": ("Heap", 30, 240),
    "resting": ("Heap", 600, 600),
    "still": ("Still", 30, 600),
    "moving": ("Moving", 30, 600),
    "one": ("One", 30, 600),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "release", "app", "scribball"))
    ap.add_argument("--strokes", type=int, default=200)
    ap.add_argument("--points", type=int, default=14)
    ap.add_argument("--phases", default="falling,resting,still,moving,one",
                    help="comma-separated, of: " + ", ".join(PHASES))
    ap.add_argument("--repeat", type=int, default=3, help="measurements of each phase")
    ap.add_argument("--plain", action="store_true",
                    help="strokes with plain bodies that never settle in heaps")
    ap.add_argument("--size", default="540x960", help="the window's size in pixels")
    ap.add_argument("--cpus", help="pin the app to these cores (taskset -c), e.g. 0-3")
    ap.add_argument("--renderer", help="SDL's renderer of this name instead of the GL path")
    ap.add_argument("--limit", type=float, default=120,
                    help="seconds a run may take before the frame rate counts as collapsed")
    args = ap.parse_args()
    phases = [p for p in args.phases.split(",") if p]
    for p in phases:
        if p not in PHASES:
            sys.exit("no phase \"%s\" (there are: %s)" % (p, ", ".join(PHASES)))
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run it on a display (for example under Xvfb)")
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    if args.renderer:
        os.environ["SDL_RENDER_DRIVER"] = args.renderer
    print("%d strokes of %d points, window %s on display %s, %d cores%s, %s" % (
        args.strokes, args.points, args.size, os.environ["DISPLAY"], os.cpu_count(),
        ", pinned to cores " + args.cpus if args.cpus else ", not pinned", args.app))
    with tempfile.TemporaryDirectory() as scratch:
        assets = os.path.join(scratch, "assets")
        shutil.copytree(os.path.join(ROOT, "assets"), assets)
        scenes = os.path.join(assets, "scenes")
        with open(os.path.join(scenes, "Heap.json"), "w") as f:
            json.dump(scene(args.strokes, args.points, not args.plain), f)
        with open(os.path.join(scenes, "One.json"), "w") as f:
            json.dump(scene(1, args.points, not args.plain), f)
        data = os.path.join(scratch, "data")
        os.makedirs(data)
        for phase, spin in (("still", False), ("moving", True)):
            if phase in phases:
                with open(os.path.join(scenes, PHASES[phase][0] + ".json"), "w") as f:
                    json.dump(settle(args.app, assets, data, PHASES["resting"][1], spin), f)
        for phase in phases:
            name, before, timed = PHASES[phase]
            cmd = pin + [args.app, "--assets", assets, "--data-dir", data, "--scene", name,
                         "--mute", "--size", args.size]
            load = os.getloadavg()[0]
            runs = []
            for _ in range(args.repeat):
                ms = run(cmd, before + timed, timed, args.limit, scratch)
                if ms is None:
                    runs = None
                    break
                wall = sorted(t[0] for t in ms)
                work = sorted(t[1] for t in ms)
                p95 = min(timed - 1, int(0.95 * timed))
                runs.append((1e3 * timed / sum(wall), statistics.median(wall), wall[p95],
                             statistics.median(work), work[p95]))
            load = max(load, os.getloadavg()[0])
            if runs is None:
                print("%-8s frames %d to %d: a run took longer than %g s (the frame rate"
                      " collapsed)" % (phase, before, before + timed, args.limit))
                continue
            runs.sort()
            fps, p50, p95, work50, work95 = runs[len(runs) // 2]
            print("%-8s frames %4d to %4d: %5.1f frames a second, frame p50 %5.2f ms p95 %5.2f ms,"
                  " work p50 %5.2f ms p95 %5.2f ms (median of %d runs; %.1f to %.1f fps; load"
                  " average up to %.1f)" % (phase, before, before + timed, fps, p50, p95, work50,
                                           work95, len(runs), runs[0][0], runs[-1][0], load),
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
