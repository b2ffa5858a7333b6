#!/usr/bin/env python3
"""The independent strong writer (written from docs/format.md): given a
reference vector's inputs and salt it writes the vector byte for byte, and the
native opener opens what it writes.

    strong_writer_test.py VECTOR_DIR OPENER STUB
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import strong_reader  # noqa: E402
import strong_writer  # noqa: E402

WRITER = os.path.join(HERE, "strong_writer.py")
VECTORS = OPENER = STUB = None
HINT_LINE = "パスワード文のヒント：\r\n"


class StrongWriterReproducesTheVectors(unittest.TestCase):
    def test_every_vector_byte_for_byte(self):
        with open(os.path.join(VECTORS, "strong.json")) as f:
            vectors = json.load(f)["files"]
        with tempfile.TemporaryDirectory() as work:
            for v in vectors:
                with self.subTest(file=v["file"]):
                    path = os.path.join(VECTORS, v["file"])
                    phrase = bytes.fromhex(v["phrase_hex"])
                    content_path = os.path.join(work, "content")
                    strong_reader.open_file(path, phrase, content_path)
                    with open(content_path, "rb") as f:
                        content = f.read()
                    with open(path, "rb") as f:
                        expected = f.read()
                    written = strong_writer.seal(
                        expected[:v["stub_length"]], content, phrase, bytes.fromhex(v["name_hex"]),
                        bytes.fromhex(v["hint_hex"]), v["flags"], v["iterations"], v["creation_time"],
                        v["last_write_time"], bytes.fromhex(v["salt_hex"]))
                    self.assertEqual(written, expected)


class NativeOpenerOpensWhatItWrites(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.dir = self.work.name

    def tearDown(self):
        self.work.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def seal(self, content, phrase, *options, stub=None):
        self.write("content", content)
        self.write("phrase", phrase.encode("cp932") + b"\n")
        done = subprocess.run([sys.executable, WRITER, *options, stub or STUB, self.path("content"),
                               self.path("phrase"), self.path("sealed.EXE")], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return self.path("sealed.EXE")

    def opener(self, *args, phrase=None):
        if phrase is not None:
            args = ("--password-file", self.write("typed", phrase.encode("utf-8"))) + args
        return subprocess.run([OPENER, *args], capture_output=True, env=dict(os.environ, LANG="C.UTF-8"))

    def test_contents_around_the_piece_size(self):
        for length in (0, 1, 65535, 65536, 65537, 2 * 65536 + 500):
            with self.subTest(length=length):
                content = bytes((i * 7 + length) & 0xFF for i in range(length))
                sealed = self.seal(content, "correct horse", "--iterations", "100000", "--flags", "0")
                out = self.path("out")
                done = self.opener("-o", out, sealed, phrase="correct horse")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout + done.stderr, b"")
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), content)
                os.remove(out)

    def test_japanese_phrase_name_hint_and_times(self):
        name, hint = "報告書～①.txt", HINT_LINE + "机の引き出し"
        sealed = self.seal(b"figures\n", "合言葉は山と川", "--name", name, "--hint", hint,
                           "--iterations", "100000", "--flags", "0",
                           "--times", "133000000000000000,133000000000001000")
        info = json.loads(self.opener("--info", "--json", sealed).stdout)
        self.assertEqual((info["format"], info["name"], info["hint"]), ("strong", name, hint))
        self.assertEqual((info["kdf_iterations"], info["content_length"]), (100000, 8))
        self.assertEqual(info["last_write_time_filetime"], 133000000000001000)

        wrong = self.opener(sealed, phrase="合言葉は山と海")
        self.assertEqual(wrong.returncode, 2, wrong.stderr)
        self.assertFalse(os.path.exists(self.path(name)))

        done = self.opener(sealed, phrase="合言葉は山と川")
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(self.path(name), "rb") as f:
            self.assertEqual(f.read(), b"figures\n")
        # FILETIME 133000000000001000 in seconds since 1970.
        self.assertEqual(int(os.stat(self.path(name)).st_mtime), 1655526400)

    def test_without_a_program_in_front(self):
        # The .zub file: the payload at the file's first byte, nothing to run.
        sealed = self.seal(b"figures\n", "correct horse", "--iterations", "100000",
                           stub=self.write("empty", b""))
        info = self.opener("--info", "--json", sealed)
        self.assertEqual(info.stderr, b"")
        described = json.loads(info.stdout)
        self.assertEqual((described["program_length"], described["program_origin"]), (0, "none"))
        out = self.path("out")
        done = self.opener("-o", out, sealed, phrase="correct horse")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"", "no warning about a program")
        with open(out, "rb") as f:
            self.assertEqual(f.read(), b"figures\n")

    def test_a_changed_byte_is_refused(self):
        sealed = self.seal(bytes(70000), "correct horse", "--iterations", "100000")
        with open(sealed, "rb") as f:
            data = bytearray(f.read())
        stub = os.path.getsize(STUB)
        for at, status in ((stub + 65536 + 20, 3), (len(data) - 80, 2)):
            with self.subTest(at=at):
                changed = bytearray(data)
                changed[at] ^= 0x40
                self.write("changed.EXE", changed)
                done = self.opener("--test", self.path("changed.EXE"), phrase="correct horse")
                self.assertEqual(done.returncode, status, done.stderr)


if __name__ == "__main__":
    VECTORS, OPENER, STUB = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
