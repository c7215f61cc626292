#!/usr/bin/env python3
"""Writes the recorded solution of every level from the strokes designed below, then
plays each back headless and says whether it reaches the finished level.

    tools/make_solutions.py [--app PATH] [--trace] [--idle] [LEVEL ...]

A LEVEL is a level's name ("Level3", or its number, 3: all its solutions) or one solution's
name ("Level12-2"); none means every level. The game is the release build's (build it with
`cmake --preset release && cmake --build --preset release`).

A level may accept other solutions too ("Level7-2"), and a level with a no-drawing area
has a shortcut (tests/e2e/data/shortcuts/): the stroke the area is there to stop, which
must fail on the level and finish it once the area is taken out.

A stroke is drawn as a person would: press at the first point, hold a few frames, drag
through the points at a steady speed, hold, release. Frames count from the level start,
so a solution plays the same in both modes.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPEED = 0.12  # world units the pointer moves per frame while dragging (7.2 units a second)
HOLD = 3      # frames held still after the press and before the release
SETTLE = 600  # frames the run goes on after the last event
# Solutions whose balls wait for the first stroke and then take longer than that to arrive.
SETTLE_OF = {"Level11": 900, "Level26": 900}
APPROACH = 12  # frames the pointer rests over the first point before the press

# Solution name -> strokes. Each stroke: (first frame after the level start, [points]) and
# optionally the frames the pointer rests at the end before the release (default HOLD).
SOLUTIONS = {
    "Level1": [(10, [(-2.3, -1.3), (1.2, -2.95)])],
    "Level2": [(10, [(-2.45, -0.3), (-0.85, -3.0)]), (60, [(2.45, -0.3), (0.85, -3.0)])],
    # A bridge from the post to the up switch's shelf.
    "Level3": [(30, [(-0.7, -0.68), (1.95, -1.55)], 15)],
    # A ramp from the post through the key, resting on the key's post.
    "Level4": [(30, [(0.9, -0.33), (-1.7, -1.5)], 15)],
    # A ramp from the post down to the cyan gate.
    "Level5": [(30, [(-2.25, -0.9), (-1.55, -1.1), (1.3, -4.32)], 15)],
    # Once the hidden step shows: a long ramp from the right wall, where the ball drops, resting
    # on the step and on the cup's rim.
    "Level6": [(100, [(2.4, -0.7), (-1.3, -3.0)], 15)],
    # Under the ferry's far end, from the wall bracket down onto the cup's rim.
    "Level7": [(30, [(2.45, -0.9), (1.3, -2.9)], 15)],
    # The ramp drawn from the cup's end, so it begins outside the no-drawing zone.
    "Level8": [(30, [(1.6, -2.4), (-0.3, -0.3), (-0.8, -0.28)], 15)],
    # Gravity up: a stroke that rests under the hanger and rises under the fin to the switch.
    "Level9": [(30, [(-2.45, 2.05), (1.7, 2.8)], 15)],
    # A short line slid in under the hood onto the key that only a stroke works.
    "Level10": [(30, [(-1.0, 2.55), (-2.3, 2.55)], 15)],
    # From the wall bracket down over the low post to the first invert switch.
    "Level11": [(30, [(2.45, -0.9), (0.6, -2.75)], 15)],
    # From the post back under the start ledge, over the kerb to the orange gate.
    "Level12": [(30, [(0.95, -1.3), (-2.0, -4.0)], 15)],
    # Another way: a chute bent in the middle, steep first and then gentle over the kerb.
    "Level12-2": [(30, [(0.95, -1.3), (-1.0, -3.0), (-2.3, -4.1)], 15)],
    # A bridge from the top of the shaft to the cup, for when the lift has carried the ball up.
    "Level13": [(30, [(-1.35, 0.62), (1.3, 0.28)], 15)],
    # Drawn up from the pink gate's shelf to the post, so it begins outside the no-drawing zone.
    "Level14": [(30, [(1.15, -0.08), (-0.85, 0.42)], 15)],
    # Level 15: the upper stroke drops the ball past the key post through the key onto the
    # lower one, which runs under the opened curtain to the cup.
    "Level15": [(30, [(-2.45, -1.75), (1.65, -3.05)], 15), (120, [(0.6, 0.76), (-1.7, -0.55)], 15)],
    # Level 16: a ramp from the post under the divider onto the stone, drawn while the stone
    # still shows.
    "Level16": [(30, [(1.4, 1.2), (-1.2, -0.4)], 15)],
    # The same ramp drawn late, as the ball comes off its ledge: it must still pass under the
    # divider, not wedge between the ramp and the divider's foot.
    "Level16-2": [(180, [(1.45, 1.25), (-1.2, -0.4)], 15)],
    # Level 17: from the bracket onto the jammed spinner, which rolls the ball into the gate.
    "Level17": [(30, [(-1.45, 0.2), (0.55, -0.85)], 15)],
    # Level 18: for the ball the piston brings up, a bridge from the pit's rim to the cup.
    "Level18": [(30, [(0.4, 1.82), (-1.6, 1.5)], 15)],
    # Level 19: one ramp from post to post through the key; the lid slides back under the
    # three balls.
    "Level19": [(30, [(-1.1, 1.6), (1.75, 0.0)], 15)],
    # Level 20: a ramp from the post through the key to the shelf; the ball drops past the
    # shelf onto the bridge the key grew, and flies off it under the canopy into the cup.
    "Level20": [(30, [(0.65, 1.88), (-1.0, 0.92)], 15)],
    # Level 21: the ball rolls off to the right and drops past the box's wall; a long ramp from
    # the right wall over the box's roof and the kerb into the pocket of the cyan gate, which
    # leads into the closed box.
    "Level21": [(30, [(2.45, -1.3), (-2.3, -2.3)], 15)],
    # Another way: humped up under the pocket's roof, as a hand may draw it; the ball still
    # has room between the hump and the roof.
    "Level21-2": [(30, [(2.45, -1.2), (-0.6, -1.7), (-2.3, -2.4)], 15)],
    # Level 22: a ramp from the post past the backstop into the bowl, where the spinning paddle
    # flips the ball over the fence on its rim into the cup.
    "Level22": [(30, [(-2.35, 0.65), (-0.5, -0.1)], 15)],
    # Level 23: once the ball, dropped onto the eye, has shown the hidden sill, a ramp from the
    # post under the ledge onto it, into the up switch at the foot of the chimney; the ball
    # falls up into the cup.
    # Drawn with a slight arch, as a hand draws it; a straight ramp there would also lead
    # Level 21's ball into its gate's pocket.
    "Level23": [(30, [(0.85, -0.9), (-0.3, -1.2), (-1.4, -1.8)], 15)],
    # Level 24: a ramp from the post onto the stone that the ball's first roll hides, under the
    # hood into the orange gate, which leads into the closed box over the cup.
    "Level24": [(30, [(-1.59, -1.3), (1.41, -2.44)], 15)],
    # Level 25: a ramp from the wall bracket to the post drops the ball on the ferry, which
    # carries it into the hanging key; the gate in the lane sinks.
    "Level25": [(90, [(2.4, 2.02), (0.0, 1.5)], 15)],
    # Level 26: gravity pulls up; a stroke hung from the two hangers leads the rising ball
    # through the key to the down switch, then falls onto the ledge and the post and rolls
    # the ball into the opened cup.
    "Level26": [(30, [(-1.85, -0.5), (1.5, 0.85)], 15)],
    # Level 27: two ramps zigzag out of the closed room down to the invert switch (the first
    # drawn up from the floor's end to the post); the ball falls up the shaft, and the spinner
    # sweeps it out of the pocket to the hanging cup.
    "Level27": [(30, [(1.75, -1.3), (-0.3, -0.8)], 15), (200, [(2.35, -2.3), (-1.2, -3.1)], 15)],
    # Level 28: a ramp from the post under the start ledge through the curtain's key to the
    # post before the tunnel; a second one from the bracket under the tunnel's drop through the
    # lid's key onto the box's cap.
    "Level28": [(30, [(-1.83, 1.74), (0.6, 1.14)], 15), (100, [(2.41, -1.82), (-0.5, -2.43)], 15)],
    # Level 29: from the post right of the drop, bent, back under the start ledge to the key
    # post, so the ball falls through the key that unlocks the cart's gate; it rides the cart
    # and leaves it by the gate at the left wall, where the second ramp takes it from the
    # bracket under the goal's roof.
    "Level29": [(30, [(0.15, 2.32), (-0.8, 2.0), (-1.6, 1.92)], 15),
                (420, [(-2.35, -2.3), (-0.5, -2.92)], 15)],
    # Level 30: begun on the jammed spinner's high end, between the no-drawing zones over the
    # post and over the spinner's low end, drawn up and bent flat over the post; both balls
    # fall onto it and the spinner rolls them into the closed cup.
    # It dips just after its start: drawn straight, it would also fall into the bridge of
    # Levels 3 and 4, whose balls wait for the first stroke.
    "Level30": [(330, [(-0.75, -0.3), (-0.39, -0.52), (1.6, 0.45), (2.05, 0.45)], 15)],
}

# Solutions recorded with a press that comes without the pointer resting there first.
PRESSED_AT_ONCE = {"Level1", "Level2"}

# Level number -> the strokes its no-drawing area is there to stop (a touch: no hover first).
SHORTCUTS = {
    8: [(30, [(-0.75, -0.35), (1.6, -2.4)], 15)],
    14: [(30, [(-0.85, 0.42), (1.15, -0.08)], 15)],
    30: [(330, [(2.05, 0.45), (1.6, 0.45), (-0.75, -0.3)], 15)],
}


def stroke_events(start, points, hold=HOLD, approach=True):
    # The pointer comes to the first point a moment before the press, as a mouse does.
    events = [(start, "press", points[0])]
    if approach:
        events.insert(0, (max(0, start - APPROACH), "move", points[0]))
    frame = start + HOLD
    for a, b in zip(points, points[1:]):
        steps = max(1, math.ceil(math.dist(a, b) / SPEED))
        for i in range(1, steps + 1):
            t = i / steps
            frame += 1
            events.append((frame, "move", (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)))
    frame += hold
    events.append((frame, "release", points[-1]))
    return events, frame


def replay(name, strokes, approach=None):
    if approach is None:
        approach = name not in PRESSED_AT_ONCE
    events = []
    last = -1
    for start, points, *hold in strokes:
        if start <= last:
            sys.exit(f"{name}: a stroke starts at frame {start}, before the last one ends ({last})")
        evs, last = stroke_events(start, points, *hold, approach=approach)
        events += evs
    return events


def format_replay(scene, events, outcome="finished", settle=SETTLE):
    head = ('{\n  "format": "scribball-replay",\n  "version": 1,\n  "scene": "%s",\n'
            '  "outcome": "%s",\n  "settle": %d,\n  "events": [\n' % (scene, outcome, settle))
    lines = ['    {"frame": %d, "levelStart": 1, "action": "%s", "x": %s, "y": %s}'
             % (f, a, round(p[0], 4), round(p[1], 4)) for f, a, p in events]
    return head + ",\n".join(lines) + "\n  ]\n}\n"


def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def play(app, path, mode="classic", trace=False):
    with tempfile.TemporaryDirectory() as scratch:
        dump = os.path.join(scratch, "dump.json")
        run = subprocess.run([app, "--headless", "--data-dir", scratch, "--assets",
                              os.path.join(ROOT, "assets"), "--replay", path, "--mode", mode,
                              "--dump", dump], capture_output=True, text=True)
        if trace and run.returncode != 0 and os.path.exists(dump):
            for scene in json.load(open(dump)).get("scenes", []):
                for o in walk(scene.get("objects", [])):
                    if o.get("tag") in ("Ball", "DynamicScribble"):
                        print("   ", o.get("name"), o.get("transform", {}).get("position"))
        return run


def solutions_of(level):
    return [name for name in SOLUTIONS if name.split("-")[0] == f"Level{level}"]


def parse_level(text):
    """A level's number or name, or one solution's name: (level number, solution names)."""
    name = text if text.startswith("Level") else f"Level{text}"
    number = name.split("-")[0][5:]
    if not number.isdigit() or not solutions_of(int(number)):
        raise argparse.ArgumentTypeError(f"no level or solution {text!r}")
    if "-" in name:
        if name not in SOLUTIONS:
            raise argparse.ArgumentTypeError(f"no solution {text!r}")
        return int(number), [name]
    return int(number), solutions_of(int(number))


def verdict(run):
    """The replay's verdict line, or the last line the game printed when it gave none."""
    lines = (run.stdout + run.stderr).strip().splitlines()
    said = [line for line in lines if line.startswith("replay ")]
    return (said or lines or ["(no output)"])[-1]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--app", default=os.path.join(ROOT, "build", "release", "app", "scribball"))
    ap.add_argument("--trace", action="store_true", help="on a miss, say where the balls ended")
    ap.add_argument("--idle", action="store_true",
                    help="also check that no level finishes without input in countdown mode")
    ap.add_argument("levels", nargs="*", type=parse_level, metavar="LEVEL")
    args = ap.parse_args()
    if not os.access(args.app, os.X_OK):
        ap.error(f"no game at {args.app}: build it, or name it with --app")
    levels = args.levels or [parse_level(str(n))
                             for n in sorted({int(n.split("-")[0][5:]) for n in SOLUTIONS})]
    failed = 0
    for level, names in levels:
        scene = f"Level{level}"
        for name in names:
            path = os.path.join(ROOT, "assets", "solutions", f"{name}.json")
            with open(path, "w") as f:
                f.write(format_replay(scene, replay(name, SOLUTIONS[name]),
                                      settle=SETTLE_OF.get(name, SETTLE)))
            for mode in ("classic", "countdown"):
                run = play(args.app, path, mode, args.trace)
                print(f"{name} ({mode}): exit {run.returncode}: {verdict(run)}")
                failed += run.returncode != 0
        if level in SHORTCUTS:
            path = os.path.join(ROOT, "tests", "e2e", "data", "shortcuts", f"{scene}.json")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(format_replay(scene, replay(scene, SHORTCUTS[level], approach=False)))
            run = play(args.app, path)
            print(f"{scene} shortcut: exit {run.returncode} (must fail while the area is there)")
            failed += run.returncode == 0
        if args.idle:
            with tempfile.TemporaryDirectory() as scratch:
                idle = os.path.join(scratch, "idle.json")
                with open(idle, "w") as f:
                    f.write(format_replay(scene, [], "finished", 7200))
                run = play(args.app, idle, "countdown")
                if run.returncode == 0:
                    failed += 1
                    print(f"{scene}: finishes by itself without input: {run.stdout.strip()}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
