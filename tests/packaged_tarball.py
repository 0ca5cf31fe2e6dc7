#!/usr/bin/env python3
"""Makes the Linux tarball a player downloads and tries it as one would:
unpacked anywhere, it holds one folder of the program, its manual page, the
licence and a README; the program asks nothing of the system but the kernel
(no program interpreter, the dynamic loader, is named in it), so it answers
a cycle with nothing else in its root, and says its version.

Usage: packaged_tarball.py CPACK CPACK_CONFIG"""

import glob
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import unittest

CPACK, CONFIG = None, None  # set from the command line

CYCLE = b"100 100 15 100 100 100 35 50 7 30\n"
REPORT = b"Your final damage would be 26\nAnd your swing delay would be 1.5 secs\n"


def program_headers(path):
    """The type of each program header of a 64-bit little-endian ELF file."""
    with open(path, "rb") as file:
        elf = file.read()
    if elf[:6] != b"\x7fELF\x02\x01":
        raise ValueError(f"{path} is not a 64-bit little-endian ELF file")
    offset, = struct.unpack_from("<Q", elf, 0x20)
    size, count = struct.unpack_from("<HH", elf, 0x36)
    return [struct.unpack_from("<I", elf, offset + i * size)[0] for i in range(count)]


PT_INTERP = 3


def run_in_root(root, arguments, stdin):
    """Runs /damagecalc with root as its root directory: by chroot as root,
    else in a user namespace of its own, where this system allows one."""
    command = ["/damagecalc", *arguments]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        def enter():
            os.chroot(root)
            os.chdir("/")
        return subprocess.run(command, input=stdin, capture_output=True, preexec_fn=enter,
                              env={}, check=False)
    unshare = shutil.which("unshare")
    probe = unshare and subprocess.run([unshare, "--map-root-user", "true"],
                                       capture_output=True, check=False).returncode == 0
    if not probe:
        raise unittest.SkipTest("neither root nor a user namespace to chroot in")
    return subprocess.run([unshare, "--map-root-user", f"--root={root}", *command],
                          input=stdin, capture_output=True, env={}, check=False)


class PackagedTarball(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([CPACK, "--config", CONFIG, "-G", "TGZ", "-B", cls.folder.name],
                       check=True, stdout=subprocess.DEVNULL)
        [cls.package] = glob.glob(os.path.join(cls.folder.name, "damagecalc-*-linux-*.tar.gz"))
        cls.top = os.path.basename(cls.package)[:-len(".tar.gz")]
        with tarfile.open(cls.package) as archive:
            cls.members = {member.name: member for member in archive.getmembers()}
            # The filter that Python 3.14 applies unasked, where there is one.
            safe = {"filter": "data"} if hasattr(tarfile, "data_filter") else {}
            archive.extractall(cls.folder.name, **safe)
        cls.unpacked = os.path.join(cls.folder.name, cls.top)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_one_folder_holds_the_program_its_page_the_licence_and_a_readme(self):
        files = {f"{self.top}/{name}" for name in
                 ["LICENSE", "README.txt", "damagecalc", "damagecalc.1"]}
        self.assertEqual(set(self.members) - {self.top}, files)
        self.assertTrue(self.members[f"{self.top}/damagecalc"].mode & 0o111)

    def test_the_program_names_no_loader(self):
        headers = program_headers(os.path.join(self.unpacked, "damagecalc"))
        self.assertNotIn(PT_INTERP, headers)

    def assert_answers(self, run):
        """The program, started by run(arguments, stdin), says this version,
        which its README names too, and answers a cycle."""
        version = run(["--version"], b"")
        self.assertEqual(version.returncode, 0, version.stderr)
        first_line = version.stdout.decode().splitlines()[0]
        self.assertEqual(first_line, "damagecalc " + self.top.split("-")[1])
        with open(os.path.join(self.unpacked, "README.txt"), encoding="utf-8") as readme:
            self.assertTrue(readme.readline().startswith(first_line + " for Linux"))
        cycle = run([], CYCLE)
        self.assertEqual(cycle.returncode, 0, cycle.stderr)
        self.assertIn(REPORT, cycle.stdout)

    def test_the_program_answers_alone_in_a_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            program = shutil.copy(os.path.join(self.unpacked, "damagecalc"), folder)
            self.assert_answers(lambda arguments, stdin: subprocess.run(
                [program, *arguments], input=stdin, capture_output=True, cwd=folder, env={},
                check=False))

    def test_the_program_answers_with_nothing_else_in_its_root(self):
        with tempfile.TemporaryDirectory() as root:
            shutil.copy(os.path.join(self.unpacked, "damagecalc"), root)
            self.assert_answers(lambda arguments, stdin: run_in_root(root, arguments, stdin))


if __name__ == "__main__":
    CPACK, CONFIG = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main(verbosity=2)
