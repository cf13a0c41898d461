"""Helpers for scripted headless checks: run the game with a script, read back its trace."""
import json
import os
import subprocess
import sys
import tempfile

BINARY = sys.argv[1] if len(sys.argv) > 1 else "pradera"
# A run's time limit: 300 s natively, longer by this factor under an emulator (set by ctest).
RUN_TIMEOUT = 300 * float(os.environ.get("PRADERA_TIME_FACTOR", "1"))


def run(script, *args, frames=600, expect_exit=0):
    """Runs `pradera --headless` with the script text; returns the trace events as dicts."""
    with tempfile.TemporaryDirectory() as tmp:
        script_path = os.path.join(tmp, "run.script")
        trace_path = os.path.join(tmp, "trace.jsonl")
        with open(script_path, "w") as f:
            f.write(script)
        cmd = [BINARY, "--headless", "--frames", str(frames), "--script", script_path, "--trace", trace_path, *args]
        proc = subprocess.run(cmd, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        if proc.returncode != expect_exit:
            fail(f"{' '.join(cmd)} exited {proc.returncode}, expected {expect_exit}\n{proc.stderr}")
        with open(trace_path) as f:
            return [json.loads(line) for line in f if line.strip()]


def events(trace, ev, **fields):
    return [e for e in trace if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def no_missing(trace):
    missing = events(trace, "missing") + events(trace, "error")
    check(not missing, f"unexpected engine reports: {missing}")
