#!/usr/bin/env python3
"""tools/release-version.sh, which the release workflow runs first: it prints
the version of project() in CMakeLists.txt, and given a tag, refuses, with
its message and a non-zero status, any tag but that version with a v before
it.

Usage: release_version.py VERSION"""

import os
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools",
                      "release-version.sh")
VERSION = None  # set from the command line


class ReleaseVersion(unittest.TestCase):
    def run_script(self, *tag):
        return subprocess.run(["bash", SCRIPT, *tag], capture_output=True, text=True)

    def test_the_version_alone_or_its_tag_is_printed(self):
        for tag in [[], [f"v{VERSION}"]]:
            with self.subTest(tag=tag):
                run = self.run_script(*tag)
                self.assertEqual((run.returncode, run.stdout, run.stderr),
                                 (0, f"{VERSION}\n", ""))

    def test_any_other_tag_is_refused_with_a_reason(self):
        major, minor, patch = VERSION.split(".")
        for tag in [VERSION, f"v{major}.{minor}.{int(patch) + 1}", f"v{VERSION}-rc1",
                    f"v{major}.{minor}", "v", f"V{VERSION}"]:
            with self.subTest(tag=tag):
                run = self.run_script(tag)
                self.assertEqual(
                    (run.returncode, run.stdout, run.stderr),
                    (1, "", f"release-version.sh: the tag {tag} is not v{VERSION}, the version "
                            "of CMakeLists.txt\n"))


if __name__ == "__main__":
    VERSION = sys.argv.pop(1)
    unittest.main()
