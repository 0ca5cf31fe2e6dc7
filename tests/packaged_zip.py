#!/usr/bin/env python3
"""Makes the Windows .zip a player downloads and tries it as one would:
unpacked anywhere, damagecalc.exe answers on its own, says its version, and
its texts have the CR LF line ends that Windows' editors expect.

Usage: packaged_zip.py CPACK CPACK_CONFIG EMULATOR"""

import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

CPACK, CONFIG, EMULATOR = None, None, None  # set from the command line


class PackagedZip(unittest.TestCase):
    def test_the_unpacked_program_answers_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([CPACK, "--config", CONFIG, "-G", "ZIP", "-B", folder],
                           check=True, stdout=subprocess.DEVNULL)
            [package] = glob.glob(os.path.join(folder, "damagecalc-*-windows-x86_64.zip"))
            unpacked = os.path.join(folder, "unpacked")
            with zipfile.ZipFile(package) as archive:
                archive.extractall(unpacked)
            self.assertEqual(sorted(os.listdir(unpacked)),
                             ["LICENSE.txt", "README.txt", "damagecalc.exe"])
            for text in ["README.txt", "LICENSE.txt"]:
                with open(os.path.join(unpacked, text), "rb") as file:
                    lines = file.read().split(b"\n")[:-1]
                self.assertTrue(all(line.endswith(b"\r") for line in lines), text)

            program = [EMULATOR, os.path.join(unpacked, "damagecalc.exe")]
            version = subprocess.run([*program, "--version"], capture_output=True, check=True)
            first_line = version.stdout.decode().splitlines()[0]
            self.assertRegex(first_line, r"^damagecalc [0-9.]+$")
            with open(os.path.join(unpacked, "README.txt"), encoding="utf-8") as readme:
                self.assertIn(first_line + " for Windows", readme.read())
            report = subprocess.run(program, input=b"100 100 15 100 100 100 35 50 7 30\r\n",
                                    capture_output=True, check=True).stdout.decode()
            self.assertIn("Your final damage would be 26\r\n"
                          "And your swing delay would be 1.5 secs\r\n", report)


if __name__ == "__main__":
    CPACK, CONFIG, EMULATOR = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
