#!/usr/bin/env python3
"""Runs the built calculator with answers piped in and compares all it writes.

Usage: end_to_end.py --version=VERSION [--crlf] [--shim=LIBRARY] COMMAND...
COMMAND starts the calculator (an emulator first, if need be), whose version
is VERSION. With --crlf, lines written are expected to end in CR LF, as in a
Windows text stream, and are compared as lines. LIBRARY, loaded with
LD_PRELOAD, stands between the program and read() and write() to bring
their rarer faults (tests/shim/system_shim.c)."""

import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from endless_input import run_until_output_closes

# Where this script runs, not the program: under wine, a Windows program is
# run from Linux.
ON_UNIX = os.name == "posix"
if ON_UNIX:
    import resource

HERE = os.path.dirname(os.path.abspath(__file__))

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


def assert_same_output(test, output, expected):
    """Fails `test` unless `output`, bytes the program wrote or left, is the
    text `expected`, saying where they first differ: at once, however long
    they are, where unittest's line diff of two long texts takes minutes."""
    expected = expected.encode()
    if output == expected:
        return
    at = next((i for i, (a, b) in enumerate(zip(output, expected)) if a != b),
              min(len(output), len(expected)))
    start = max(at - 40, 0)
    test.fail(f"the output differs from byte {at} on (of {len(output)}, {len(expected)} "
              f"expected):\n  written  {output[start:at + 40]!r}\n"
              f"  expected {expected[start:at + 40]!r}")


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
        # The 64 KiB output buffer fills in about 152 cycles: these fill it
        # a dozen times over.
        cycles = 2_000
        result = self.run_program(TYPICAL * cycles + "quit\n")
        self.assertEqual(result.returncode, 0)
        assert_same_output(self, result.stdout, TYPICAL_CYCLE * cycles + STR_PROMPT)


def skip_on_windows(test, why):
    """Skips `test` for the Windows program, under wine or on Windows."""
    if CRLF:
        test.skipTest(why)


def skip_off_unix(test, why):
    """Skips `test` where this script does not run on a Unix system."""
    if not ON_UNIX:
        test.skipTest(why)


@contextlib.contextmanager
def opened(path, flags):
    descriptor = os.open(path, flags)
    try:
        yield descriptor
    finally:
        os.close(descriptor)


def closing(descriptor):
    """Arguments that start the program with `descriptor` closed."""
    return {"preexec_fn": lambda: os.close(descriptor)}


def a_directory_as_input(files):
    return {"stdin": files.enter_context(opened(HERE, os.O_RDONLY))}


def a_write_only_input(files):
    # As nohup leaves it when started at a terminal.
    folder = files.enter_context(tempfile.TemporaryDirectory())
    path = os.path.join(folder, "output")
    return {"stdin": files.enter_context(opened(path, os.O_WRONLY | os.O_CREAT | os.O_APPEND))}


def a_full_output(files):
    return {"stdout": files.enter_context(open("/dev/full", "wb"))}


def why_not_here(need):
    """Why this script cannot start the program so here, or None when it
    can: `need` is "unix" for a Unix system (a descriptor closed in the
    child, a directory opened as a file), a path for a device that must
    exist, or None."""
    if need == "unix":
        return None if ON_UNIX else "needs a Unix system"
    if need is not None and not os.path.exists(need):
        return f"needs {need}"
    return None


# Where the system fails the program: (name, how it is started, the side that
# fails, the cause, what is answered before, what starting it so needs). Each
# way to start it gives the arguments of subprocess.run for the files it
# opens in `files`.
SYSTEM_FAILURES = [
    ("standard input a directory", a_directory_as_input, [], "read standard input",
     "Is a directory", STR_PROMPT, "unix"),
    ("standard input closed", lambda files: {"stdin": subprocess.DEVNULL, **closing(0)}, [],
     "read standard input", "Bad file descriptor", STR_PROMPT, "unix"),
    ("standard input write-only", a_write_only_input, [], "read standard input",
     "Bad file descriptor", STR_PROMPT, None),
    ("standard output full", a_full_output, [], "write standard output",
     "No space left on device", None, "/dev/full"),
    ("--help to a full output", a_full_output, ["--help"], "write standard output",
     "No space left on device", None, "/dev/full"),
    ("standard output closed", lambda files: {"stdout": None, **closing(1)}, [],
     "write standard output", "Bad file descriptor", None, "unix"),
]


class SystemFailures(unittest.TestCase):
    """Runs the program where the system fails it: each run must end soon
    with status 1, one line on standard error, and what was answered before
    on standard output."""

    def run_failing(self, args=(), **settings):
        settings = {"stdin": subprocess.DEVNULL, "stdout": subprocess.PIPE, **settings}
        if "input" in settings:
            del settings["stdin"]
        result = subprocess.run([*PROGRAM, *args], stderr=subprocess.PIPE, timeout=60,
                                check=False, **settings)
        self.assertEqual(result.returncode, 1, result.stderr)
        return result

    def assert_told(self, stderr, side, cause):
        """One line naming the program, the side that failed and the cause;
        for the Windows program, the side alone: its C runtime gives some of
        these failures another errno than a Unix system does ("Invalid
        argument" under wine for a directory, a closed input, a closed pipe),
        though it words each errno as the system does."""
        lines = stderr.decode().replace("\r\n", "\n").splitlines()
        self.assertEqual(len(lines), 1, lines)
        prefix = f"damagecalc: cannot {side}: "
        self.assertTrue(lines[0].startswith(prefix), lines[0])
        if not CRLF:
            self.assertEqual(lines[0], prefix + cause)

    def test_each_failure_is_told(self):
        for name, start, args, side, cause, answered, need in SYSTEM_FAILURES:
            with self.subTest(name), contextlib.ExitStack() as files:
                reason = why_not_here(need)
                if reason:
                    self.skipTest(reason)
                settings = start(files)
                if "stdin" not in settings:
                    settings["input"] = (TYPICAL * 10).encode()
                result = self.run_failing(args, **settings)
                if answered is not None:
                    self.assertEqual(result.stdout.replace(b"\r\n", b"\n").decode(), answered)
                self.assert_told(result.stderr, side, cause)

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
                                      input=(TYPICAL * 1000).encode())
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
        # until the FIFO filled, then wait on itself for ever.
        skip_on_windows(self, "Windows has no FIFOs, and refuses no pipe on both sides")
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
        self.assertEqual(result.stderr, b"damagecalc: input file is output file\n")

    def test_one_socket_on_both_sides_answers(self):
        # As inetd or socat start a program: what it writes goes to the peer.
        skip_off_unix(self, "a socket as standard input and output")
        ours, theirs = socket.socketpair()
        with ours, theirs:
            ours.sendall((TYPICAL + "quit\n").encode())
            result = subprocess.run(PROGRAM, stdin=theirs, stdout=theirs,
                                    stderr=subprocess.PIPE, timeout=60, check=False)
            self.assertEqual(result.returncode, 0, result.stderr)
            theirs.close()
            answered = b""
            while chunk := ours.recv(65536):
                answered += chunk
        self.assertEqual(answered.replace(b"\r\n", b"\n").decode(), TYPICAL_CYCLE + STR_PROMPT)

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
        assert_same_output(self, result.stdout, TYPICAL_CYCLE * 1000 + STR_PROMPT)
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
        assert_same_output(self, result.stdout, TYPICAL_CYCLE * 100 + STR_PROMPT)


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
            assert_same_output(self, file.read(), text[2:])  # after the one answer taken

    def test_a_small_stack_is_enough(self):
        skip_on_windows(self, "a Unix resource limit, which wine itself would be under")
        if not sys.platform.startswith("linux"):
            self.skipTest("a stack limit as Linux sets it for a new program")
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
    unittest.main(argv=sys.argv[:1], verbosity=2)
