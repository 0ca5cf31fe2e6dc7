#!/usr/bin/env python3
"""Runs the built calculator with answers piped in and compares all it writes.

Usage: end_to_end.py --version=VERSION [--crlf] [--shim=LIBRARY] COMMAND...
COMMAND starts the calculator (an emulator first, if need be), whose version
is VERSION. With --crlf, lines written are expected to end in CR LF, as in a
Windows text stream, and are compared as lines. LIBRARY, loaded with
LD_PRELOAD, stands between the program and read() and write() to bring
their rarer faults (tests/shim/system_shim.c)."""

import os
import resource
import signal
import subprocess
import sys
import tempfile
import unittest

from endless_input import run_until_output_closes

PROGRAM = []  # set from the command line
VERSION = None
CRLF = False
SHIM = None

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
    ("a byte-order mark first", "\ufeff100 100 15 100 100 100 35 50 7 30\n",
     TYPICAL_CYCLE + STR_PROMPT),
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

    def test_other_arguments_are_ignored(self):
        result = self.run_program(TYPICAL, ["x", "--helpx", "-v"])
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE + STR_PROMPT)
        self.assertEqual(result.returncode, 0)

    def test_help_and_version_instead_of_the_dialogue(self):
        for args, starts in [(["--help"], "Usage: damagecalc [-h | --help | --version]\n"),
                             (["-h"], "Usage: damagecalc"),
                             (["x", "--version"], f"damagecalc {VERSION}\n")]:
            with self.subTest(args):
                result = self.run_program(TYPICAL, args)
                self.assertTrue(result.stdout.decode().startswith(starts), result.stdout)
                self.assertNotIn(STR_PROMPT, result.stdout.decode())
                self.assertEqual(result.stderr, b"")
                self.assertEqual(result.returncode, 0)
        # The GNU form: name and version, copyright, licence, no warranty.
        lines = self.run_program("", ["--version"]).stdout.decode().splitlines()
        self.assertEqual(lines[0], f"damagecalc {VERSION}")
        self.assertRegex(lines[1], r"^Copyright \(C\) 20\d\d ")
        self.assertIn("MIT", lines[2])
        self.assertIn("NO WARRANTY", lines[-1])

    def test_after_a_double_dash_no_argument_is_an_option(self):
        result = self.run_program(TYPICAL, ["--", "--help"])
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE + STR_PROMPT)

    def test_many_cycles(self):
        cycles = 200_000
        result = self.run_program(TYPICAL * cycles + "quit\n")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, ((TYPICAL_CYCLE * cycles) + STR_PROMPT).encode())


def skip_on_windows(test, why):
    if CRLF:
        test.skipTest(why)


def close_fd(fd):
    return lambda: os.close(fd)


class SystemFailures(unittest.TestCase):
    """Runs the program where the system fails it: each run must end soon
    with status 1, one line on standard error, and what was answered before
    on standard output."""

    def run_failing(self, stdin=None, stdout=subprocess.PIPE, preexec_fn=None, text=None,
                    env=None, args=()):
        if stdin is None and text is None:
            stdin = subprocess.DEVNULL
        result = subprocess.run([*PROGRAM, *args], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                input=text, preexec_fn=preexec_fn, env=env, timeout=60,
                                check=False)
        self.assertEqual(result.returncode, 1, result.stderr)
        return result

    def assert_told(self, stderr, side, cause):
        """One line naming the program and the side that failed; on Linux,
        also the cause (Windows' C runtime names causes in its own words)."""
        lines = stderr.decode().replace("\r\n", "\n").splitlines()
        self.assertEqual(len(lines), 1, lines)
        prefix = f"damagecalc: cannot {side}: "
        self.assertTrue(lines[0].startswith(prefix), lines[0])
        if not CRLF:
            self.assertEqual(lines[0], prefix + cause)

    def stdout_text(self, result):
        return result.stdout.replace(b"\r\n", b"\n").decode()

    def run_with_input(self, path, flags):
        """Runs the program with `path`, opened with `flags`, as its input."""
        descriptor = os.open(path, flags)
        try:
            return self.run_failing(stdin=descriptor)
        finally:
            os.close(descriptor)

    def test_standard_input_a_directory(self):
        result = self.run_with_input(os.path.dirname(os.path.abspath(__file__)), os.O_RDONLY)
        self.assertEqual(self.stdout_text(result), STR_PROMPT)
        self.assert_told(result.stderr, "read standard input", "Is a directory")

    def test_standard_input_closed(self):
        result = self.run_failing(preexec_fn=close_fd(0))
        self.assertEqual(self.stdout_text(result), STR_PROMPT)
        self.assert_told(result.stderr, "read standard input", "Bad file descriptor")

    def test_standard_input_write_only(self):
        # As nohup leaves it when started at a terminal.
        with tempfile.NamedTemporaryFile() as file:
            result = self.run_with_input(file.name, os.O_WRONLY | os.O_APPEND)
        self.assertEqual(self.stdout_text(result), STR_PROMPT)
        self.assert_told(result.stderr, "read standard input", "Bad file descriptor")

    def test_standard_output_full(self):
        with open("/dev/full", "wb") as full:
            result = self.run_failing(stdout=full, text=(TYPICAL * 10).encode())
        self.assert_told(result.stderr, "write standard output", "No space left on device")

    def test_help_to_a_full_output(self):
        with open("/dev/full", "wb") as full:
            result = self.run_failing(stdout=full, preexec_fn=None, text=b"",
                                      args=["--help"])
        self.assert_told(result.stderr, "write standard output", "No space left on device")

    def test_standard_output_closed(self):
        result = self.run_failing(stdout=None, preexec_fn=close_fd(1), text=TYPICAL.encode())
        self.assert_told(result.stderr, "write standard output", "Bad file descriptor")

    def test_pipe_closed_early_with_sigpipe_ignored(self):
        # Input that never ends, and a reader that goes away: the program
        # must stop at the failed write, not answer on into nothing.
        status, errors = run_into_closed_pipe(sigpipe_ignored=True)
        self.assertEqual(status, 1)
        self.assert_told(errors, "write standard output", "Broken pipe")

    def test_pipe_closed_early_ends_by_sigpipe(self):
        skip_on_windows(self, "Windows has no SIGPIPE")
        status, _ = run_into_closed_pipe(sigpipe_ignored=False)
        self.assertEqual(status, -signal.SIGPIPE)

    def test_file_size_limit(self):
        skip_on_windows(self, "a Unix resource limit")
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (16384, 16384))
        # A coverage build writes its profile at exit, which the limit would
        # cut short.
        env = dict(os.environ, LLVM_PROFILE_FILE=os.devnull)
        with tempfile.TemporaryFile() as out:
            result = self.run_failing(stdout=out, preexec_fn=limit, env=env,
                                      text=(TYPICAL * 1000).encode())
            self.assertEqual(out.seek(0, os.SEEK_END), 16384)
        self.assert_told(result.stderr, "write standard output", "File too large")


class InputIsOutput(unittest.TestCase):
    """Standard input and output the same file: the program would read back
    what it writes, without end."""

    def test_is_refused(self):
        # Opened for appending, as by `damagecalc < f >> f`, and emptied, as
        # by `damagecalc < f > f`: either way the program would read its own
        # questions back as answers, each line read bringing two more.
        for text, append, at_end in [(TYPICAL, True, False), (TYPICAL, True, True),
                                     ("", False, False)]:
            with self.subTest(text=text, append=append, at_end=at_end), \
                    tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "answers")
                with open(path, "wb") as file:
                    file.write(text.encode())
                with open(path, "rb") as source, open(path, "ab" if append else "wb") as sink:
                    if at_end:
                        source.seek(0, os.SEEK_END)
                    result = subprocess.run(PROGRAM, stdin=source, stdout=sink,
                                            stderr=subprocess.PIPE, timeout=60, check=False)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.replace(b"\r\n", b"\n"),
                                 b"damagecalc: input file is output file\n")
                with open(path, "rb") as file:
                    self.assertEqual(file.read(), text.encode())

    def test_one_fifo_on_both_sides_is_refused(self):
        # damagecalc <> fifo >&0: the program would answer its own questions
        # until the FIFO filled, then wait on itself for ever. Under wine, the
        # FIFO is a pipe to the Windows program.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "fifo")
            os.mkfifo(path)
            descriptor = os.open(path, os.O_RDWR)
            try:
                result = subprocess.run(PROGRAM, stdin=descriptor, stdout=descriptor,
                                        stderr=subprocess.PIPE, timeout=60, check=False)
            finally:
                os.close(descriptor)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.replace(b"\r\n", b"\n"),
                         b"damagecalc: input file is output file\n")

    def test_another_file_is_no_reason(self):
        with tempfile.TemporaryFile() as source, tempfile.TemporaryFile() as sink:
            source.write(TYPICAL.encode())
            source.seek(0)
            result = subprocess.run(PROGRAM, stdin=source, stdout=sink, timeout=60, check=True)
            sink.seek(0)
            self.assertEqual(sink.read().replace(b"\r\n", b"\n").decode(),
                             TYPICAL_CYCLE + STR_PROMPT)
            self.assertEqual(result.returncode, 0)


class FaultsOfTheSystemCalls(unittest.TestCase):
    """Runs the program with read() and write() replaced by the shim."""

    def run_shimmed(self, text, **settings):
        if SHIM is None:
            self.skipTest("no LD_PRELOAD shim on this system")
        env = dict(os.environ, LD_PRELOAD=SHIM, **settings)
        with tempfile.TemporaryFile() as file:
            file.write(text.encode())
            file.seek(0)
            return subprocess.run(PROGRAM, stdin=file, capture_output=True, env=env, timeout=60,
                                  check=False)

    def test_what_came_before_a_failed_read_is_answered(self):
        # A file with a bad block after a thousand cycles: read() gives them,
        # short, and then fails.
        result = self.run_shimmed(TYPICAL * 2000, SHIM_READ_LIMIT=str(len(TYPICAL) * 1000))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE * 1000 + STR_PROMPT)
        self.assertEqual(result.stderr, b"damagecalc: cannot read standard input: "
                                        b"Input/output error\n")

    def test_a_write_that_takes_nothing_is_a_failure(self):
        result = self.run_shimmed(TYPICAL, SHIM_WRITE_ZERO="1")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, b"damagecalc: cannot write standard output: "
                                        b"No space left on device\n")

    def test_interrupted_and_short_calls_lose_nothing(self):
        result = self.run_shimmed(TYPICAL * 100, SHIM_INTERRUPT="1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE * 100 + STR_PROMPT)


def run_into_closed_pipe(sigpipe_ignored):
    """Feeds the program cycles without end, reads a little of its output
    and closes the pipe; returns its exit status and standard error."""
    def close_output(process):
        process.stdout.read(100)
        process.stdout.close()
    return run_until_output_closes(PROGRAM, subprocess.PIPE, close_output,
                                   restore_signals=not sigpipe_ignored)


def run_on_file(file, args=()):
    """Runs the program with `file` as its standard input, from where the file
    is; returns what it wrote, with CR LF read as a line feed."""
    result = subprocess.run([*PROGRAM, *args], stdin=file, capture_output=True, timeout=60,
                            check=True)
    return result.stdout.replace(b"\r\n", b"\n").decode()


class WhatItLeaves(unittest.TestCase):
    def test_the_rest_of_a_file_is_left_for_the_next_reader(self):
        for end in ["\n", "\r\n"]:
            for first, rest in [("quit", "line two|line three|"),
                                ("100 100 15 100 100 100 35 50 7 30|no", "1 2 3|"),
                                ("x|exit", "|")]:
                with self.subTest(first=first, end=end), tempfile.TemporaryFile() as file:
                    file.write((first + "|" + rest).replace("|", end).encode())
                    file.seek(0)
                    run_on_file(file)
                    self.assertEqual(file.read().decode(), rest.replace("|", end))

    def test_two_readers_of_one_file_take_turns(self):
        # { damagecalc; damagecalc; } < answers: each answers its own cycle.
        for end in ["\n", "\r\n"]:
            with self.subTest(end=end), tempfile.TemporaryFile() as file:
                file.write((TYPICAL + "no\n").replace("\n", end).encode() * 2)
                file.seek(0)
                self.assertEqual(run_on_file(file), TYPICAL_CYCLE + STR_PROMPT)
                self.assertEqual(run_on_file(file), TYPICAL_CYCLE + STR_PROMPT)
                self.assertEqual(file.read(), b"")

    def test_a_ctrl_z_ends_the_input_on_windows(self):
        if not CRLF:
            self.skipTest("a Ctrl-Z ends the input on Windows only")
        # What is in the file, what the program answers, and what it leaves:
        # a Ctrl-Z it came to is taken, as a Ctrl-D at a terminal is.
        for text, output, rest in [
                ("1 2 3\r\n\x1a4 5 6\r\n", "".join(PROMPTS[:4]), "4 5 6\r\n"),
                ("1 2\x1a3\n", "".join(PROMPTS[:3]), "3\n"),
                ("\x1a1\n", STR_PROMPT, "1\n"),
                ("quit\r\n\x1arest", STR_PROMPT, "\x1arest"),
                ("1\n2\n" + "x" * 70000 + "\n\x1a3", PROMPTS[0] + PROMPTS[1] + PROMPTS[2]
                 + NOT_A_NUMBER + PROMPTS[2], "3")]:
            with self.subTest(text=text[:20]), tempfile.TemporaryFile() as file:
                file.write(text.encode())
                file.seek(0)
                self.assertEqual(run_on_file(file), output)
                self.assertEqual(file.read().decode(), rest)

    def test_a_failure_inside_an_answer_leaves_it_whole(self):
        skip_on_windows(self, "a Unix resource limit")
        # 12345 runs across the end of the first read; writing fails at the
        # flush before the second, with "12" of it read.
        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (26, 26))
        text = "7\n" + "\n" * 65532 + "12345\nquit\nREST\n"
        env = dict(os.environ, LLVM_PROFILE_FILE=os.devnull)
        with tempfile.TemporaryFile() as file, tempfile.TemporaryFile() as out:
            file.write(text.encode())
            file.seek(0)
            result = subprocess.run(PROGRAM, stdin=file, stdout=out, stderr=subprocess.PIPE,
                                    preexec_fn=limit, env=env, timeout=60, check=False)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, b"damagecalc: cannot write standard output: "
                                            b"File too large\n")
            self.assertEqual(file.read().decode(), text[2:])  # after the one answer taken

    def test_a_small_stack_is_enough(self):
        skip_on_windows(self, "a Unix resource limit, which wine itself would be under")
        def limit():
            resource.setrlimit(resource.RLIMIT_STACK, (64 * 1024, resource.RLIM_INFINITY))
        result = subprocess.run(PROGRAM, input=TYPICAL.encode(), capture_output=True,
                                preexec_fn=limit, timeout=60, check=False)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.decode(), TYPICAL_CYCLE + STR_PROMPT)


if __name__ == "__main__":
    ARGS = sys.argv[1:]
    while ARGS[0].startswith("--"):
        OPTION = ARGS.pop(0)
        if OPTION == "--crlf":
            CRLF = True
        elif OPTION.startswith("--version="):
            VERSION = OPTION.removeprefix("--version=")
        elif OPTION.startswith("--shim="):
            SHIM = OPTION.removeprefix("--shim=")
        else:
            sys.exit(f"unknown option {OPTION}")
    PROGRAM = ARGS
    unittest.main(argv=sys.argv[:1])
