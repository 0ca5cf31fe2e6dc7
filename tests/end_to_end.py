#!/usr/bin/env python3
"""Runs the built calculator with answers piped in and compares all it writes.

Usage: end_to_end.py [--crlf] COMMAND...
COMMAND starts the calculator (an emulator first, if need be). With --crlf,
lines written are expected to end in CR LF, as in a Windows text stream, and
are compared as lines."""

import subprocess
import sys
import unittest

PROGRAM = []  # set from the command line
CRLF = False

PROMPTS = [
    "Type your character's STR\n",
    "Type your character's STAM\n",
    "Type your weapon's DAM (1 number only)\n",
    "Type your tactics (without decimals)\n",
    "Type your anatomy (without decimals)\n",
    "Type your lumberjacking (without decimals)\n",
    "Type the weapon's damage increase\n",
    "Type the weapon's speed\n",
    "Type the weapon's swing increase\n",
    "Type your opponent's armor\n",
]
ALL_PROMPTS = "".join(PROMPTS)
STR_PROMPT = PROMPTS[0]
NOT_A_NUMBER = "Please type a whole number\n"
OUT_OF_RANGE = "Please type a number from -2147483648 to 2147483647\n"


def report(damage, delay):
    return (f"Your final damage would be {damage}\n"
            f"And your swing delay would be {delay} secs\n"
            "Any more damages you want to see?\n")


TYPICAL = "100\n100\n15\n100\n100\n100\n35\n50\n7\n30\n"
TYPICAL_CYCLE = ALL_PROMPTS + report(26, 1.5)

# (name, input, whole output); every run must exit 0 and write nothing to stderr.
CASES = [
    ("one cycle", TYPICAL, TYPICAL_CYCLE + STR_PROMPT),
    ("no input", "", STR_PROMPT),
    ("answers on one line, CR LF", "100 100 15 100 100 100 35 50 7 30\r\n",
     TYPICAL_CYCLE + STR_PROMPT),
    ("no after the report", TYPICAL + "no\n" + TYPICAL, TYPICAL_CYCLE + STR_PROMPT),
    ("yes after the report", TYPICAL + "yes\n" + "0 -150 40 0 0 0 0 5 0 150\n",
     TYPICAL_CYCLE + STR_PROMPT + ALL_PROMPTS + report(-21, 1) + STR_PROMPT),
    ("quit in the middle", "100\n100\nquit\n100\n", PROMPTS[0] + PROMPTS[1] + PROMPTS[2]),
    ("errors then a cycle", "x\n99999999999\n" + TYPICAL,
     STR_PROMPT + NOT_A_NUMBER + STR_PROMPT + OUT_OF_RANGE + TYPICAL_CYCLE + STR_PROMPT),
    ("zero divisor", "0 -100 10 0 0 0 0 50 0 0\n", ALL_PROMPTS + report(10, 9.5) + STR_PROMPT),
]


class PipedRuns(unittest.TestCase):
    def run_program(self, text, args=()):
        result = subprocess.run([*PROGRAM, *args], input=text.encode(), capture_output=True,
                                timeout=120, check=False)
        if CRLF:
            self.assertNotIn(b"\n", result.stdout.replace(b"\r\n", b""), "a line without CR")
            result.stdout = result.stdout.replace(b"\r\n", b"\n")
        return result

    def test_transcripts(self):
        for name, text, expected in CASES:
            with self.subTest(name):
                result = self.run_program(text)
                self.assertEqual(result.stdout.decode(), expected)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)

    def test_arguments_are_ignored(self):
        result = self.run_program(TYPICAL, ["--help", "x"])
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE + STR_PROMPT)
        self.assertEqual(result.returncode, 0)

    def test_many_cycles(self):
        cycles = 200_000
        result = self.run_program(TYPICAL * cycles + "quit\n")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, ((TYPICAL_CYCLE * cycles) + STR_PROMPT).encode())


if __name__ == "__main__":
    ARGS = sys.argv[1:]
    CRLF = ARGS[:1] == ["--crlf"]
    PROGRAM = ARGS[1:] if CRLF else ARGS
    unittest.main(argv=sys.argv[:1])
