#!/usr/bin/env python3
"""Crash-consistency soak of the save file: runs `quirandel save write` again and again, kills it
with SIGKILL at a random moment of its run, and checks after every kill that the save reads as the
record before or the record being written, and that temporary files do not pile up.

    python3 scripts/save-soak.py [--kills N] [--binary build/app/quirandel]

Not part of the test command (it takes minutes). Exit 0 when no save was lost.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=10000)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "app", "quirandel"))
    parser.add_argument("--seed", type=int, default=20261224)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    work = tempfile.mkdtemp(prefix="quirandel-soak-")
    data, config = os.path.join(work, "data"), os.path.join(work, "config")
    dirs = ["--data-dir", data, "--config-dir", config]
    record = os.path.join(work, "record.json")

    def write_record(level):
        # A save of some size, so the kill can land inside the write of the file as well.
        with open(record, "w") as f:
            json.dump({"dadosPlayer": {"Nivel": level, "NomeJogador": "soak " + "x" * rng.randrange(20000)}}, f)

    def shown_level():
        r = subprocess.run([args.binary, "save", "show"] + dirs, capture_output=True, text=True)
        if r.returncode != 0:
            return None, r.stderr.strip()
        return json.loads(r.stdout)["dadosPlayer"]["Nivel"], ""

    def temporaries():
        return [n for n in os.listdir(data) if ".tmp-" in n]

    write_record(1)
    subprocess.run([args.binary, "save", "write", record] + dirs, check=True, capture_output=True)
    # How long a whole write takes here, so the kills spread over all of it.
    start = time.monotonic()
    for _ in range(20):
        subprocess.run([args.binary, "save", "write", record] + dirs, check=True, capture_output=True)
    span = (time.monotonic() - start) / 20 * 1.2

    old, lost, finished, became_new, most_temporaries = 1, 0, 0, 0, 0
    for kill in range(1, args.kills + 1):
        new = old + 1
        write_record(new)
        p = subprocess.Popen([args.binary, "save", "write", record] + dirs,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, span))
        p.send_signal(signal.SIGKILL)
        if p.wait() == 0:
            finished += 1
        level, why = shown_level()
        if level == new:
            became_new += 1
            old = new
        elif level != old:
            lost += 1
            print(f"kill {kill}: the save reads as {level!r} ({why}), not {old} or {new}", file=sys.stderr)
        most_temporaries = max(most_temporaries, len(temporaries()))
        if kill % 1000 == 0:
            print(f"{kill} kills: {lost} saves lost, {became_new} new, {most_temporaries} temporaries at most")

    subprocess.run([args.binary, "save", "write", record] + dirs, check=True, capture_output=True)
    left = temporaries()
    print(f"save soak: {args.kills} kills ({finished} writes finished before the kill, "
          f"{became_new} left the new record), {lost} saves lost, at most {most_temporaries} temporary "
          f"files at once, {len(left)} left after a clean write; write takes {span / 1.2 * 1000:.1f} ms")
    subprocess.run(["rm", "-rf", work])
    return 0 if lost == 0 and not left else 1


if __name__ == "__main__":
    sys.exit(main())
