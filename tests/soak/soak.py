#!/usr/bin/env python3
"""Soak: seeded random play of every scene, headless, for hours of game time each.

A restless child's presses, taps and holds on the names of every scene (templates included),
spread over the whole run; when the child quits the game, it starts again. Fails on any engine
report (but the designed ones of expected_reports.json), sanitizer report or crash, and when the
resident memory of the second half of a run outgrows the first half by more than the bound.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
# Sanitizer reports on stderr; the engine's own reports are read from the trace.
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY:")
# Reports the game makes by design (a failure handling the game specifies), with the reason.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected_reports.json")) as f:
    EXPECTED = [(e["component"], e["handler"], e["what"]) for e in json.load(f)]
DT = 1 / 60
WARM_UP_S = 3.0  # wall seconds


def names(obj, out, kinds, default="Object"):
    """Adds each object's name to out[kind] for the kinds of component it holds, and to out["all"]."""
    name = obj.get("name", default)
    out["all"].add(name)
    for c in obj.get("components", []):
        for kind, types in kinds.items():
            if c.get("type") in types:
                out[kind].add(name)
    if "include" in obj:
        with open(os.path.join(CONTENT, "templates", obj["include"] + ".json")) as f:
            names(json.load(f)["object"], out, kinds, name)
    for child in obj.get("children", []):
        names(child, out, kinds)


KINDS = {"buttons": {"Button"}, "bodies": {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}}


def script_for(found, seconds, rng, platform):
    buttons = sorted(found["buttons"]) or sorted(found["all"])
    bodies = sorted(found["bodies"]) or sorted(found["all"])
    everything = sorted(found["all"])
    # No back key on Android: on the menu it quits the game, which would end the soak early.
    lines, t = [], 0.0
    while True:
        t += rng.uniform(0.05, 2.0)
        if t >= seconds:
            return "\n".join(lines) + "\n", len(lines)
        verb = rng.choice(["press", "press", "press", "tap", "tap", "down", "up", "key"])
        if verb == "key":
            what = "back" if platform == "desktop" and rng.random() < 0.5 else "r"
        elif verb in ("down", "up"):
            what = rng.choice(buttons + ["left", "right", "forward", "back"])
        elif verb == "press":
            what = rng.choice(buttons if rng.random() < 0.9 else everything)
        else:
            what = rng.choice(bodies if rng.random() < 0.9 else everything)
        lines.append(f"at {t:.3f} {verb} {what}")


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def all_names(scenes):
    # Every scene's names: the child wanders from the first scene into the others.
    found = {"all": set(), "buttons": set(), "bodies": set()}
    for scene in scenes:
        with open(os.path.join(CONTENT, "scenes", scene + ".json")) as f:
            for obj in json.load(f)["objects"]:
                names(obj, found, KINDS)
    return found


def soak(binary, scene, platform, seconds, seed, tmp, found):
    """One run; returns (problems, growth MB, events, scene loads, frames played, wall s, peak MB)."""
    script, count = script_for(found, seconds, random.Random(seed), platform)
    path = os.path.join(tmp, f"{scene}-{platform}.script")
    with open(path, "w") as f:
        f.write(script)
    frames = int(seconds / DT)
    err_path = os.path.join(tmp, f"{scene}-{platform}.err")
    trace_path = os.path.join(tmp, f"{scene}-{platform}.jsonl")
    cmd = [binary, "--trace", trace_path, "--headless", "--ads", "house", "--seed", str(seed), "--frames", str(frames), "--script", path,
           "--scene", scene, "--platform", platform]
    started = time.monotonic()
    samples = []  # (seconds since start, resident KB)
    with open(err_path, "w") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err)
        while proc.poll() is None:
            kb = resident_kb(proc.pid)
            if kb:
                samples.append((time.monotonic() - started, kb))
            time.sleep(0.2)
    wall = time.monotonic() - started
    with open(err_path) as f:
        reports = [line.rstrip() for line in f if line.startswith(REPORTS) or "Sanitizer" in line]
    loads = 0
    played = frames
    problems = []
    with open(trace_path) as f:
        for line in f:
            loads += '"ev":"scene"' in line
            if '"ev":"quit"' in line:  # the child found the way out: the caller plays on
                played = json.loads(line)["frame"] + 1
            if '"ev":"error"' in line or '"ev":"missing"' in line:
                e = json.loads(line)
                if (e.get("component"), e.get("handler"), e.get("what")) not in EXPECTED:
                    problems.append(line.strip()[:300])
    os.remove(trace_path)
    if problems or proc.returncode != 0:
        # Kept to replay the failure: the same command with this script.
        keep = os.path.join(os.path.dirname(os.path.abspath(binary)), "soak-failures")
        os.makedirs(keep, exist_ok=True)
        kept = os.path.join(keep, os.path.basename(path))
        with open(kept, "w") as f:
            f.write(script)
        problems.append("replay: " + " ".join(cmd[:1] + cmd[3:-6]) + f" --script {kept} --scene {scene} --platform {platform}")
    if proc.returncode != 0:
        problems.append(f"exited {proc.returncode}")
    if reports:
        problems.append("reports: " + " | ".join(reports[:5]))
    # Loading a scene fills memory for its first seconds (the ground, the navigation mesh built in
    # the background): that ramp is not growth, so a run is judged only after it.
    settled = [s for s in samples if s[0] >= WARM_UP_S]
    growth = 0
    if len(settled) >= 4:
        half = len(settled) // 2
        growth = (max(kb for _, kb in settled[half:]) - max(kb for _, kb in settled[:half])) // 1024
    return problems, growth, count, loads, played, wall, max((kb for _, kb in samples), default=0) // 1024


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary")
    ap.add_argument("--hours", type=float, default=10, help="game time per scene and platform (default 10)")
    ap.add_argument("--seed", type=int, default=20261224)
    ap.add_argument("--growth-mb", type=int, default=32, help="allowed memory growth from the first half of a run")
    args = ap.parse_args()
    with open(os.path.join(CONTENT, "build.json")) as f:
        scenes = json.load(f)["scenes"]
    failed = False
    total_frames = 0
    found = all_names(scenes)
    with tempfile.TemporaryDirectory() as tmp:
        for i, scene in enumerate(scenes):
            for platform in ("android", "desktop"):
                # When the child quits the game, it starts again where it was left, until the
                # whole time is played.
                want = int(args.hours * 3600 / DT)
                played = runs = events = loads = peak = growth = 0
                wall = 0.0
                problems = []
                while played < want and runs < 1000:
                    p, g, count, l, frames, w, pk = soak(
                        args.binary, scene, platform, (want - played) * DT, args.seed + 1000 * i + runs, tmp, found)
                    problems += p
                    growth, peak = max(growth, g), max(peak, pk)
                    events, loads, played, wall, runs = events + count, loads + l, played + frames, wall + w, runs + 1
                if growth > args.growth_mb:
                    problems.append(f"memory grew {growth} MB (bound {args.growth_mb} MB)")
                total_frames += played
                print(f"soak {scene} on {platform}: {played} frames in {runs} runs, {events} events, {loads} scene loads, "
                      f"{wall:.1f} s, peak {peak} MB, growth {growth} MB" +
                      (f": FAIL {'; '.join(problems[:5])}" if problems else ""))
                sys.stdout.flush()
                failed = failed or bool(problems)
    print(f"soak: {total_frames} frames in all: {'FAIL' if failed else 'ok'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
