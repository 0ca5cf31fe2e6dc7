#!/usr/bin/env python3
"""Drives the built calculator through a pseudo-terminal, as a player would:
each answer is typed only once its question is on the screen."""

import os
import pty
import select
import subprocess
import sys
import time
import unittest

from endless_input import run_until_output_closes

PROGRAM = None  # set from the command line
TIMEOUT = 10  # seconds to wait for an expected text

STR = "Type your character's STR"
STAM = "Type your character's STAM"
DAM = "Type your weapon's DAM (1 number only)"
TACTICS = "Type your tactics (without decimals)"
ARMOR = "Type your opponent's armor"
SWING = "Type the weapon's swing increase"


class Terminal:
    def __init__(self, typed_ahead=""):
        """Starts the program at a new terminal, at which `typed_ahead` was
        typed before the program started."""
        main_fd, sub_fd = pty.openpty()
        self.fd = main_fd
        self.sub_fd = sub_fd
        os.write(main_fd, typed_ahead.encode())
        self.process = subprocess.Popen([PROGRAM], stdin=sub_fd, stdout=sub_fd,
                                        stderr=subprocess.PIPE, close_fds=True)
        self.screen = ""

    def left_unread(self):
        """What the program left of the typed lines, once it has ended."""
        os.set_blocking(self.sub_fd, False)
        try:
            return os.read(self.sub_fd, 4096).decode()
        except BlockingIOError:
            return ""

    def expect(self, text):
        """Reads the screen until `text` ends it, and fails if it does not."""
        deadline = time.monotonic() + TIMEOUT
        while not self.screen.rstrip("\r\n").endswith(text):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise AssertionError(f"waited for {text!r}; the screen ends with "
                                     f"{self.screen[-200:]!r}")
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:  # the program has closed the terminal
                chunk = b""
            if not chunk:
                raise AssertionError(f"terminal closed while waiting for {text!r}")
            self.screen += chunk.decode().replace("\r\n", "\n")

    def type(self, text):
        os.write(self.fd, text.encode())

    def exit_status(self):
        status = self.process.wait(timeout=TIMEOUT)
        errors = self.process.stderr.read()
        self.process.stderr.close()
        os.close(self.fd)
        os.close(self.sub_fd)
        assert errors == b"", f"the program wrote to standard error: {errors!r}"
        return status


class TerminalRuns(unittest.TestCase):
    def test_each_question_is_shown_before_its_answer(self):
        term = Terminal()
        term.expect(STR)
        term.type("100\n")
        term.expect(STAM)
        # Two answers typed ahead with a trailing blank: the DAM question must
        # still be shown before the program waits for the next line.
        term.type("100 15 \n")
        term.expect(TACTICS)
        for answer, question in [("100", "Type your anatomy (without decimals)"),
                                 ("100", "Type your lumberjacking (without decimals)"),
                                 ("100", "Type the weapon's damage increase"),
                                 ("35", "Type the weapon's speed"),
                                 ("50", SWING)]:
            term.type(answer + "\t \n")
            term.expect(question)
        term.type("seven\n")
        term.expect("Please type a whole number\n" + SWING)
        term.type("7\n")
        term.expect(ARMOR)
        term.type("30\n")
        term.expect("Your final damage would be 26\n"
                    "And your swing delay would be 1.5 secs\n"
                    "Any more damages you want to see?\n" + STR)
        term.type("\x04")  # Ctrl-D: end of input
        self.assertEqual(term.exit_status(), 0)

    def test_a_closing_word_ends_at_once(self):
        for word in ["quit", "EXIT", "no", "n"]:
            with self.subTest(word):
                term = Terminal()
                term.expect(STR)
                term.type(word + "\n")
                self.assertEqual(term.exit_status(), 0)

    def test_end_of_input_after_a_number(self):
        term = Terminal()
        term.expect(STR)
        term.type("100\x04")  # the number, then end of input without a line feed
        term.type("\x04")
        term.expect(STAM)
        self.assertEqual(term.exit_status(), 0)

    def test_what_follows_the_end_stays_at_the_terminal(self):
        # Typed or pasted before the program reads: it ends at a Ctrl-D or at
        # the word that ends it, and what follows stays for the shell.
        for typed, question, left in [
                ("100\n\x04200\n", STAM, "200\n"),
                ("100\nquit\necho hi\n", STAM, "echo hi\n"),
                ("100 100 15 100 100 100 35 50 7 30\nno\necho hi\n", STR, "echo hi\n")]:
            with self.subTest(typed=typed):
                term = Terminal(typed_ahead=typed)
                term.expect(question)
                term.process.wait(timeout=TIMEOUT)
                self.assertEqual(term.left_unread(), left)
                self.assertEqual(term.exit_status(), 0)

    def test_a_terminal_that_hangs_up_ends_it(self):
        # Answers without end from a pipe, questions to a terminal that goes
        # away: the next write fails, and the program stops and says so.
        main_fd, sub_fd = pty.openpty()

        def hang_up(_):
            os.close(sub_fd)
            os.read(main_fd, 1000)
            os.close(main_fd)
        status, errors = run_until_output_closes([PROGRAM], sub_fd, hang_up, timeout=TIMEOUT)
        self.assertEqual(status, 1)
        self.assertEqual(errors, b"damagecalc: cannot write standard output: Input/output error\n")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
