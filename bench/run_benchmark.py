#!/usr/bin/env python3
"""Times the built calculator on answers piped in from a file.

Usage: run_benchmark.py PROGRAM WORK_FOLDER [RUNS]

For 10^4, 10^5 and 10^6 cycles of varied but fixed answers, runs PROGRAM
RUNS times (default 5; more for the small inputs, whose runs are short and
noisy) with its output to /dev/null and to a pipe, and prints the median
wall-clock time of a run with no input (start-up alone), the median and least
wall-clock time, the median CPU time, the wall-clock time per cycle (less
start-up), cycles per second,
megabytes per second in and out, and the peak memory (from GNU time). It
measures; it checks nothing."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [10_000, 100_000, 1_000_000]


def make_input(path, cycles):
    """Writes `cycles` cycles of ten answers, the same each time it runs."""
    state = 12345
    ranges = [(0, 150), (0, 150), (1, 60), (0, 120), (0, 120), (0, 120), (0, 100), (20, 60),
              (0, 50), (0, 80)]
    lines = []
    for _ in range(cycles):
        for low, high in ranges:
            state = (state * 1103515245 + 12345) % 2**31
            lines.append(str(low + state % (high - low + 1)))
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def run_once(program, input_path, to_pipe):
    """Returns (wall seconds, CPU seconds, bytes written) of one run."""
    with open(input_path, "rb") as source:
        start = time.perf_counter()
        if to_pipe:
            process = subprocess.Popen([program], stdin=source, stdout=subprocess.PIPE)
            written = 0
            while chunk := os.read(process.stdout.fileno(), 1 << 20):
                written += len(chunk)
            process.stdout.close()
        else:
            process = subprocess.Popen([program], stdin=source, stdout=subprocess.DEVNULL)
            written = None
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{program} exited with status {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, written


def peak_kib(program, input_path):
    """Peak resident memory in KiB, read by GNU time from a small process of
    its own (a child of this Python process would inherit its peak)."""
    gnu_time = shutil.which("time", path="/usr/bin:/bin") or "time"
    with open(input_path, "rb") as source, tempfile.NamedTemporaryFile("r") as report:
        subprocess.run([gnu_time, "-f", "%M", "-o", report.name, program], stdin=source,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def main():
    program, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    os.makedirs(folder, exist_ok=True)
    empty = os.path.join(folder, "empty.txt")
    open(empty, "w", encoding="ascii").close()
    print(f"{program}, median of at least {runs} runs, each after a run with no input")
    print(f"{'cycles':>9} {'output':>9} {'start s':>8} {'wall s':>8} {'least s':>8} {'cpu s':>8} "
          f"{'ns/cycle':>9} "
          f"{'cycles/s':>11} {'MB/s in':>8} {'MB/s out':>9} {'peak KiB':>9}")
    for cycles in SIZES:
        input_path = os.path.join(folder, f"cycles_{cycles}.txt")
        if not os.path.exists(input_path):
            make_input(input_path, cycles)
        size_in = os.path.getsize(input_path)
        size_out = run_once(program, input_path, True)[2]
        peak = peak_kib(program, input_path)
        for name, to_pipe in [("/dev/null", False), ("pipe", True)]:
            repeats = max(runs, 500_000 // cycles)
            startups, results = [], []
            for _ in range(repeats):  # alternated, so that both meet the same noise
                startups.append(run_once(program, empty, to_pipe)[0])
                results.append(run_once(program, input_path, to_pipe))
            startup = statistics.median(startups)
            wall = statistics.median(r[0] for r in results)
            least = min(r[0] for r in results)
            cpu = statistics.median(r[1] for r in results)
            print(f"{cycles:>9} {name:>9} {startup:>8.4f} {wall:>8.4f} {least:>8.4f} {cpu:>8.4f} {(wall - startup) / cycles * 1e9:>9.1f} "
                  f"{cycles / wall:>11.0f} {size_in / wall / 1e6:>8.1f} "
                  f"{size_out / wall / 1e6:>9.1f} {peak:>9}")


if __name__ == "__main__":
    main()
