#!/usr/bin/env python3
"""Cost of scenery that does not move, through the game's own runner.

Builds the monster-chase fixture with 5,000 extra objects, each with nothing,
a MeshRenderer or a static BoxCollider (under the floor, out of the way of
the monster's navigation), runs 60 s of game time at 1/60 s frames while the
monster chases the player, with `tether run --quiet`, and prints the wall
time and the cost per extra object per frame over the run without them.

    scripts/scenery_table.py [--tether build/release/tether] [--runs 3]
"""
import argparse
import copy
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(ROOT, "content", "scenarios", "fixtures", "world", "monster.json")
EXTRA = 5000
SECONDS = 60
DT = 1.0 / 60

VARIANTS = [
    ("no extra objects", None),
    ("nothing", []),
    ("a `MeshRenderer`", [{"type": "MeshRenderer"}]),
    ("a static `BoxCollider`", [{"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4]}}]),
]


def scene_with(components):
    with open(FIXTURE) as f:
        scene = json.load(f)
    if components is None:
        return scene
    side = 72  # 72 x 72 cells of 0.55 fill the 40 x 40 floor
    props = []
    for i in range(EXTRA):
        prop = {"name": "Prop%d" % i,
                "position": [(i % side) * 0.55 - 19.5, -3, (i // side) * 0.55 - 19.5]}
        if components:
            prop["components"] = copy.deepcopy(components)
        props.append(prop)
    scene["objects"].append({"name": "Scenery", "children": props})
    return scene


def scenario():
    # The player hops between two far corners every 2 s, so the monster keeps walking.
    steps = [{"frames": 1}]
    corners = [[15, 1.05, 15], [-15, 1.05, 15]]
    for i in range(int(SECONDS / 2)):
        steps.append({"move": "/PlayerRig/Player", "position": corners[i % 2]})
        steps.append({"seconds": 2})
    return {"build": ["scene.json"], "start": "WorldMonster", "dt": DT, "steps": steps}


def wall_time(tether, folder, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([tether, "run", "--quiet", os.path.join(folder, "scenario.json")],
                       check=False, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tether", default=os.path.join(ROOT, "build", "release", "tether"))
    parser.add_argument("--runs", type=int, default=3, help="runs per variant; the fastest counts")
    args = parser.parse_args()
    frames = round(SECONDS / DT)
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "scenario.json"), "w") as f:
            json.dump(scenario(), f)
        for label, components in VARIANTS:
            with open(os.path.join(folder, "scene.json"), "w") as f:
                json.dump(scene_with(components), f)
            rows.append((label, wall_time(args.tether, folder, args.runs)))
    base = rows[0][1]
    print("| %d extra objects, each with | wall time | per object per frame |" % EXTRA)
    print("|---|---|---|")
    for label, seconds in rows:
        if label == VARIANTS[0][0]:
            print("| (none: the chase alone) | %.2f s | |" % seconds)
            continue
        per = max(0.0, seconds - base) / (EXTRA * frames) * 1e9
        print("| %s | %.2f s | ~%.0f ns |" % (label, seconds, per))
    return 0


if __name__ == "__main__":
    sys.exit(main())
