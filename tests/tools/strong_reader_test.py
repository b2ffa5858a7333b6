#!/usr/bin/env python3
"""Runs the independent strong reader's command line over the reference
vectors: every listed value recovered, the files that must be refused
refused, and nothing left behind by a refused file.

    strong_reader_test.py VECTOR_DIR
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
READER = os.path.join(HERE, "strong_reader.py")
VECTORS = None


def run_reader(sealed, phrase, work):
    phrase_file = os.path.join(work, "phrase")
    with open(phrase_file, "wb") as f:
        f.write(phrase + b"\r\n")  # a line break at the end does not count
    output = os.path.join(work, "out")
    done = subprocess.run([sys.executable, READER, sealed, phrase_file, output],
                          capture_output=True)
    return done, output


class StrongReaderOverVectors(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(VECTORS, "strong.json")) as f:
            self.vectors = json.load(f)
        self.work = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.work.cleanup()

    def leftovers(self):
        return sorted(set(os.listdir(self.work.name)) - {"phrase"})

    def test_recovers_every_listed_value(self):
        listed = ["name_hex", "hint_hex", "flags", "iterations", "salt_hex", "creation_time",
                  "last_write_time", "content_length", "pieces", "check_hex", "stub_length"]
        for v in self.vectors["files"]:
            with self.subTest(file=v["file"]):
                done, output = run_reader(os.path.join(VECTORS, v["file"]),
                                          bytes.fromhex(v["phrase_hex"]), self.work.name)
                self.assertEqual(done.returncode, 0, done.stderr)
                described = json.loads(done.stdout)
                for field in listed:
                    self.assertEqual(described[field], v[field], field)
                with open(output, "rb") as f:
                    self.assertEqual(hashlib.sha256(f.read()).hexdigest(), v["content_sha256"])
                os.remove(output)

    def test_must_refuse(self):
        for v in self.vectors["must_refuse"]:
            with self.subTest(file=v["file"]):
                self.assertEqual(v["verdict"], "damaged")
                done, _ = run_reader(os.path.join(VECTORS, v["file"]),
                                     bytes.fromhex(v["phrase_hex"]), self.work.name)
                self.assertEqual(done.returncode, 3, done.stderr)
                self.assertEqual(self.leftovers(), [])

    def test_wrong_phrase_and_damage(self):
        v = next(v for v in self.vectors["files"] if v["pieces"] > 1)
        with open(os.path.join(VECTORS, v["file"]), "rb") as f:
            sealed = bytearray(f.read())
        phrase = bytes.fromhex(v["phrase_hex"])
        path = os.path.join(self.work.name, "sealed.bin")

        def refused(data, phrase):
            with open(path, "wb") as f:
                f.write(data)
            done, _ = run_reader(path, phrase, self.work.name)
            self.assertEqual(self.leftovers(), ["sealed.bin"])
            return done.returncode

        self.assertEqual(refused(sealed, phrase[:-1] + b"?"), 2)
        self.assertEqual(refused(sealed, phrase[:7]), 2)
        last_piece = v["stub_length"] + 65536 + 16
        changed = bytearray(sealed)
        changed[last_piece] ^= 1
        self.assertEqual(refused(changed, phrase), 3)
        self.assertEqual(refused(sealed[:-1], phrase), 3)


if __name__ == "__main__":
    VECTORS = sys.argv.pop(1)
    unittest.main()
