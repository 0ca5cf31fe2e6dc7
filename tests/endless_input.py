"""Runs the built calculator on answers without end, for the tests of an
output that goes away while it runs."""

import subprocess
import threading

CYCLE = b"100 100 15 100 100 100 35 50 7 30\n"


def run_until_output_closes(program, stdout, close_output, restore_signals=True, timeout=30):
    """Starts `program` with cycles without end piped in and its standard
    output to `stdout`; calls `close_output(process)` to read a little of the
    output and close it, then returns the exit status and standard error.
    Python ignores SIGPIPE, and the program inherits that unless signals are
    restored."""
    process = subprocess.Popen(program, stdin=subprocess.PIPE, stdout=stdout,
                               stderr=subprocess.PIPE, restore_signals=restore_signals)

    def feed():
        try:
            while True:
                process.stdin.write(CYCLE * 100)
        except (BrokenPipeError, ValueError, OSError):
            pass

    threading.Thread(target=feed, daemon=True).start()
    close_output(process)
    try:
        status = process.wait(timeout=timeout)
    finally:
        process.kill()
    errors = process.stderr.read()
    process.stderr.close()
    try:
        process.stdin.close()
    except OSError:
        pass
    return status, errors
