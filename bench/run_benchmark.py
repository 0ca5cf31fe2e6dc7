#!/usr/bin/env python3
"""Times builds of the calculator on answers piped in from a file, each run
paired with a run of the same answers through the hand-written C program of
the same rules (bench/reference.c).

Usage: run_benchmark.py --reference=REFERENCE --inputs=WORK_FOLDER [--runs=RUNS]
                        NAME=PROGRAM...

For each build PROGRAM, called NAME (libstdc++, say), first checks that it and
REFERENCE write the same bytes for the same answers, and stops if they do
not. Then, for 10^4, 10^5 and 10^6 cycles of varied but fixed answers, runs
both RUNS times (default 21; more for the small
inputs, whose runs are short and noisy), alternately, with the output to
/dev/null and into a pipe read by this script, and prints for the calculator
the median wall-clock time of a run with no input (start-up alone), the
median and least wall-clock time, the median CPU time, the wall-clock time per
cycle (less start-up), cycles per second, megabytes per second in and out and
the peak memory (from GNU time); then the C program's start-up and median
time, the median of the ratios of the paired runs (calculator / C), and the
ratio of the least times. Where valgrind is installed, ends with the
instructions each runs per cycle (callgrind, 10^5 cycles, less a run with no
input) and at start-up (a run with no input). It measures; it checks nothing
else."""

import os
import re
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


def same_output(program, reference, input_path):
    """Whether both programs write the same bytes for the answers in the file."""
    outputs = []
    for command in (program, reference):
        with open(input_path, "rb") as source:
            outputs.append(subprocess.run([command], stdin=source, capture_output=True,
                                          check=True).stdout)
    return outputs[0] == outputs[1]


def instructions(program, input_path):
    """Instructions one run executes, as callgrind counts them."""
    with open(input_path, "rb") as source:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                 program], stdin=source, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"refs:\s+([\d,]+)", result.stderr).group(1).replace(",", ""))


def make_inputs(folder):
    """The input files by number of cycles, and an empty one."""
    os.makedirs(folder, exist_ok=True)
    empty = os.path.join(folder, "empty.txt")
    open(empty, "w", encoding="ascii").close()
    inputs = {}
    for cycles in SIZES:
        inputs[cycles] = os.path.join(folder, f"cycles_{cycles}.txt")
        if not os.path.exists(inputs[cycles]):
            make_input(inputs[cycles], cycles)
    return empty, inputs


def measure(name, program, reference, empty, inputs, runs):
    if not same_output(program, reference, inputs[SIZES[0]]):
        sys.exit(f"{program} and {reference} write different bytes for {inputs[SIZES[0]]}")
    print(f"\n{name} against C (the same bytes out for the same answers in), median of at "
          f"least {runs} paired runs, each after a run with no input")
    print(f"{'cycles':>9} {'output':>9} {'start s':>8} {'wall s':>8} {'least s':>8} {'cpu s':>8} "
          f"{'ns/cycle':>9} {'cycles/s':>11} {'MB/s in':>8} {'MB/s out':>9} {'peak KiB':>9} "
          f"{'C start':>8} {'C wall':>8} {'C least':>8} {'ratio':>6} {'least':>6}")
    for cycles in SIZES:
        input_path = inputs[cycles]
        size_in = os.path.getsize(input_path)
        size_out = run_once(program, input_path, True)[2]
        peak = peak_kib(program, input_path)
        for output, to_pipe in [("/dev/null", False), ("pipe", True)]:
            repeats = max(runs, 500_000 // cycles)
            startups, results, c_startups, c_walls, ratios = [], [], [], [], []
            for i in range(repeats):  # alternated, so that both meet the same noise
                order = [program, reference] if i % 2 == 0 else [reference, program]
                timed = {}
                for command in order:
                    timed[command] = (run_once(command, empty, to_pipe)[0],
                                      run_once(command, input_path, to_pipe))
                startups.append(timed[program][0])
                results.append(timed[program][1])
                c_startups.append(timed[reference][0])
                c_walls.append(timed[reference][1][0])
                ratios.append(timed[program][1][0] / timed[reference][1][0])
            startup = statistics.median(startups)
            wall = statistics.median(r[0] for r in results)
            least = min(r[0] for r in results)
            cpu = statistics.median(r[1] for r in results)
            print(f"{cycles:>9} {output:>9} {startup:>8.4f} {wall:>8.4f} {least:>8.4f} {cpu:>8.4f} "
                  f"{(wall - startup) / cycles * 1e9:>9.1f} "
                  f"{cycles / wall:>11.0f} {size_in / wall / 1e6:>8.1f} "
                  f"{size_out / wall / 1e6:>9.1f} {peak:>9} "
                  f"{statistics.median(c_startups):>8.4f} {statistics.median(c_walls):>8.4f} "
                  f"{min(c_walls):>8.4f} {statistics.median(ratios):>6.3f} "
                  f"{least / min(c_walls):>6.3f}")
    if shutil.which("valgrind"):
        cycles = 100_000
        for who, command in [(name, program), ("C", reference)]:
            start = instructions(command, empty)
            per_cycle = (instructions(command, inputs[cycles]) - start) / cycles
            print(f"{who}: {per_cycle:.0f} instructions per cycle, "
                  f"{start} at start-up (callgrind, {cycles} cycles)")


def main():
    options = {}
    programs = []
    for argument in sys.argv[1:]:
        if argument.startswith("--"):
            key, _, value = argument[2:].partition("=")
            options[key] = value
        else:
            programs.append(argument.split("=", 1))
    empty, inputs = make_inputs(options["inputs"])
    for name, program in programs:
        measure(name, program, options["reference"], empty, inputs, int(options.get("runs", 21)))


if __name__ == "__main__":
    main()
