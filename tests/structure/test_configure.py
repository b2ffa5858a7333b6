#!/usr/bin/env python3
"""A native tree configured without the Windows programs: it stops and says
how to get them, or, asked for a native-only tree, leaves their suites out
and says which. Configures scratch trees only; nothing is built.

    test_configure.py SOURCE_ROOT CMAKE
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

# What a newcomer must learn from the message that stops the configuration.
HOW_TO_GET_THEM = ("g++-mingw-w64-i686", "scripts/build.sh", "-DZUB_NATIVE_ONLY=ON")
# The suites a green ctest would otherwise hide the absence of.
LEFT_OUT = ("sealer/native", "tests/native", "tests/robustness", "tests/package", "tests/web/page",
            "tests/wine", "tests/opener: stub_image_tests")


def configure(work, *options, source=None):
    done = subprocess.run([CMAKE, "-S", source or ROOT, "-B", os.path.join(work, "tree"), *options],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    return done.returncode, done.stdout


def listed_tests(work):
    done = subprocess.run([CTEST, "-N", "--test-dir", os.path.join(work, "tree")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
    return done.stdout


class WithoutTheWindowsPrograms(unittest.TestCase):
    def test_a_tree_that_cannot_build_them_stops(self):
        for what, stub, compiler in (("no stub", False, None),
                                     ("no mingw", True, "/nonexistent/i686-w64-mingw32-g++")):
            with self.subTest(what), tempfile.TemporaryDirectory() as work:
                win = os.path.join(work, "win")
                os.mkdir(win)
                if stub:
                    with open(os.path.join(win, "zubopen.exe"), "wb") as out:
                        out.write(b"MZ")
                options = ["-DZUB_WIN_DIR=" + win]
                if compiler:
                    options.append("-DZUB_MINGW_CXX=" + compiler)
                status, output = configure(work, *options)
                self.assertNotEqual(status, 0, output)
                for words in HOW_TO_GET_THEM:
                    self.assertIn(words, output)
                self.assertFalse(os.path.exists(os.path.join(work, "tree", "Makefile")), output)

    def test_the_windows_build_without_mingw_names_the_package(self):
        with tempfile.TemporaryDirectory() as work:
            status, output = configure(
                work, "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(ROOT, "cmake", "toolchain-mingw32.cmake"),
                "-DZUB_MINGW_CXX=/nonexistent/i686-w64-mingw32-g++")
            self.assertNotEqual(status, 0, output)
            self.assertIn("g++-mingw-w64-i686", output)

    def test_native_only_says_what_it_leaves_out(self):
        with tempfile.TemporaryDirectory() as work:
            status, output = configure(work, "-DZUB_WIN_DIR=" + os.path.join(work, "no-win"),
                                       "-DZUB_NATIVE_ONLY=ON")
            self.assertEqual(status, 0, output)
            for part in LEFT_OUT:
                self.assertIn("left out: " + part, output)
            # Left out for real: the Wine session's tests are gone, the
            # tree's own checks stay.
            tests = listed_tests(work)
            self.assertNotIn("wine.session.start", tests)
            self.assertIn("structure.house_rules", tests)


class EveryTestFolderIsPlaced(unittest.TestCase):
    def test_a_folder_out_of_place_stops_the_configuration(self):
        def new_folder(source):
            os.mkdir(os.path.join(source, "tests", "newsuite"))
            open(os.path.join(source, "tests", "newsuite", "NewTest.cpp"), "w").close()

        def suite_without_its_list(source):
            os.remove(os.path.join(source, "tests", "support", "CMakeLists.txt"))

        for change, named in ((new_folder, "tests/newsuite"), (suite_without_its_list, "tests/support")):
            with self.subTest(change.__name__), tempfile.TemporaryDirectory() as work:
                source = os.path.join(work, "source")
                shutil.copytree(ROOT, source, ignore=shutil.ignore_patterns("build", "build-*", ".git"))
                change(source)
                status, output = configure(work, "-DZUB_NATIVE_ONLY=ON", source=source)
                self.assertNotEqual(status, 0, output)
                self.assertIn(named, output.replace("\n", " "))


if __name__ == "__main__":
    ROOT, CMAKE = sys.argv[1], sys.argv[2]
    CTEST = os.path.join(os.path.dirname(CMAKE), "ctest")
    del sys.argv[1:3]
    unittest.main()
