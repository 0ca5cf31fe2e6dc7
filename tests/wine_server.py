#!/usr/bin/env python3
"""Keeps one wine server up from the first test run under wine to the last.

    wine_server.py start WINESERVER WINE
    wine_server.py stop WINESERVER

`start` stops whatever server the wine folder (WINEPREFIX) still has, one
that a build step's wine left behind say, and waits for it to end: a server
asked to persist while another runs starts nothing. It then starts a server
that persists, starts wine's own services once with WINE, and fails, saying
why, unless that server is running. `stop` fails unless the server is still
running, then stops it. Without the server, each program run under wine
starts one of its own: a run then takes 1.3 to 1.6 s, against 0.8 s with
the server kept up, and the whole Windows workflow on Debian unstable 85 s
against 26.5 s. A fixture that let that pass would have done nothing.
"""

import os
import subprocess
import sys


def wine_folder():
    return os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")


def server_folder_name():
    # Wine names its server's folder by the wine folder's device and inode.
    status = os.stat(wine_folder())
    return "server-%x-%x" % (status.st_dev, status.st_ino)


def persistent_server_running():
    """True if a server of this wine folder runs, started to persist."""
    wanted = server_folder_name()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                arguments = f.read().decode(errors="replace").split("\0")
            folder = os.readlink("/proc/%s/cwd" % pid)
        except OSError:
            continue  # ended meanwhile, or not ours to read
        # "-p" alone persists until stopped; "-p0" is Debian's default,
        # which ends with the last program.
        if (os.path.basename(arguments[0]).startswith("wineserver") and "-p" in arguments
                and os.path.basename(folder) == wanted):
            return True
    return False


def run(*command):
    return subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False).returncode


def start(server, wine):
    run(server, "-k")  # fails when no server runs, as none should
    run(server, "-w")
    status = run(server, "-p")
    if status != 0:
        return "%s -p failed with status %d" % (server, status)
    status = run(wine, "wineboot", "--init")
    if status != 0:
        return "%s wineboot --init failed with status %d" % (wine, status)
    if not os.path.isdir(wine_folder()):
        return "%s wineboot --init made no wine folder at %s" % (wine, wine_folder())
    if not persistent_server_running():
        return "the server that %s -p started is not running after wineboot" % server
    return None


def stop(server):
    if not os.path.isdir(wine_folder()):
        return "no wine folder at %s, so no wine server was kept up" % wine_folder()
    running = persistent_server_running()
    run(server, "-k")
    run(server, "-w")
    if not running:
        return "the wine server was not kept up until the last test"
    return None


def main():
    arguments_of = {"start": 3, "stop": 2}  # after the script's name
    if len(sys.argv) < 2 or arguments_of.get(sys.argv[1]) != len(sys.argv) - 1:
        sys.exit(__doc__)
    server = sys.argv[2]
    if not os.access(server, os.X_OK):
        problem = "no wine server at %s" % server
    elif sys.argv[1] == "start":
        problem = start(server, sys.argv[3])
    else:
        problem = stop(server)
    if problem:
        print("wine_server.py: " + problem, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
