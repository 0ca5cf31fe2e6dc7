#!/usr/bin/env python3
"""Checks the calculator's memory: its peak does not grow with its input (a
million cycles, a 200 MB line of junk and a number written with 50 million
leading zeros each stay within 1 MiB of a one-cycle run), and under any
address-space limit it either works or is refused by the loader, never
aborts: the limits around the least it runs under are tried.

Usage: memory_check.py GNU_TIME PROGRAM; with GNU_TIME empty, the peaks are
not measured, and the script says why."""

import itertools
import resource
import subprocess
import sys
import tempfile
import unittest

GNU_TIME, PROGRAM = None, None  # set from the command line
SLACK_KIB = 1024
CYCLE = b"100\n100\n15\n100\n100\n100\n35\n50\n7\n30\n"
CHUNK = 1 << 20


def repeated(piece, total):
    """Yields `total` bytes of `piece` repeated, a megabyte or so at a time."""
    block = piece * max(1, CHUNK // len(piece))
    while total > 0:
        yield block[:total]
        total -= len(block)


def peak_kib(chunks):
    """Runs the program on the chunks piped in; returns its peak resident
    memory in KiB, as the operating system counted it. GNU time reads it
    from a small process of its own, so that the peak is the program's and
    not that of the process which started it."""
    with tempfile.NamedTemporaryFile("r") as report:
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", report.name, PROGRAM],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        try:
            for chunk in chunks:
                process.stdin.write(chunk)
        except BrokenPipeError:
            pass
        finally:
            process.stdin.close()
        if process.wait() != 0:
            raise AssertionError(f"exit status {process.returncode}")
        return int(report.read().split()[-1])


class PeakMemory(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not GNU_TIME:
            raise unittest.SkipTest("GNU time, which measures the peak memory, is not installed "
                                    "(apt-get install time)")
        cls.baseline = peak_kib([CYCLE])
        print(f"one cycle: {cls.baseline} KiB", file=sys.stderr)

    def check(self, name, chunks):
        peak = peak_kib(chunks)
        print(f"{name}: {peak} KiB", file=sys.stderr)
        self.assertLessEqual(peak, self.baseline + SLACK_KIB, name)

    def test_a_million_cycles(self):
        self.check("a million cycles", repeated(CYCLE, 1_000_000 * len(CYCLE)))

    def test_a_200_mb_junk_line(self):
        self.check("a 200 MB junk line", itertools.chain(repeated(b"x", 200_000_000), [b"\n"]))

    def test_50_million_leading_zeros(self):
        self.check("50 million leading zeros", itertools.chain(repeated(b"0", 50_000_000), [b"7\n"]))


class AddressSpaceLimit(unittest.TestCase):
    EXPECTED = (b"Type your character's STR\n" + b"Type your character's STAM\n" +
                b"Type your weapon's DAM (1 number only)\n")
    STEP_KIB = 16

    def runs_under(self, kib):
        """Runs the program under an address-space limit of `kib` KiB: true if
        it answered in full, false if the loader refused it (status 127, with
        a message of its own that is not checked); anything else, an abort
        among it, fails the test.
        The program allocates nothing as it runs."""
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
        result = subprocess.run([PROGRAM], input=b"1 2\n", capture_output=True,
                                preexec_fn=limit, timeout=60, check=False)
        self.assertIn(result.returncode, (0, 127), f"{kib} KiB: {result.stderr}")
        if result.returncode == 0:
            self.assertEqual((result.stdout, result.stderr), (self.EXPECTED, b""), f"{kib} KiB")
        return result.returncode == 0

    def test_refused_by_the_loader_or_answers_in_full(self):
        # The least limit it runs under, found by bisection between one the
        # loader refuses and one it runs under, then the limits around it in
        # steps of 16 KiB: an abort would come just above the least limit,
        # where the loader has mapped the program and little is left.
        low, high = 1024 // self.STEP_KIB, 12 * 1024 // self.STEP_KIB
        self.assertFalse(self.runs_under(low * self.STEP_KIB))
        self.assertTrue(self.runs_under(high * self.STEP_KIB))
        while high - low > 1:
            middle = (low + high) // 2
            if self.runs_under(middle * self.STEP_KIB):
                high = middle
            else:
                low = middle
        print(f"least address space: {high * self.STEP_KIB} KiB", file=sys.stderr)
        for step in range(high - 8, high + 16):
            self.runs_under(step * self.STEP_KIB)


if __name__ == "__main__":
    GNU_TIME, PROGRAM = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main(verbosity=2)
