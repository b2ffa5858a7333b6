#!/usr/bin/env python3
"""An independent reader of the strong format, written from docs/format.md.

    strong_reader.py FILE PHRASE_FILE OUTPUT

PHRASE_FILE holds the phrase as Shift-JIS bytes (line breaks at its end do
not count). On success the content is written to OUTPUT, a JSON description
of the file (name, hint, flags, times, lengths) goes to standard output, and
the status is 0. A wrong phrase gives 2 and a damaged file (or one that is
not in the strong format) 3; then OUTPUT is not created. Bad arguments or a
file that cannot be read give 1.
"""
import hashlib
import json
import os
import struct
import sys

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

PIECE = 65536
TAG = 16
TRAILER = 80
MAGIC = b"ZUB2"
WRONG_PHRASE, DAMAGED = 2, 3


class Refused(Exception):
    def __init__(self, status, why):
        super().__init__(why)
        self.status = status


def parse_trailer(t, size):
    """The trailer's fields, after every check the format asks for before
    anything else is read."""
    if size < TRAILER or t[48:52] != MAGIC:
        raise Refused(DAMAGED, "not a strong file")
    salt = t[0:16]
    payload, plain, iterations, name, hint, flags, word = struct.unpack_from("<QQIIIHH", t, 16)
    reserved1, = struct.unpack_from("<I", t, 52)
    created, written, reserved2 = struct.unpack_from("<QQQ", t, 56)
    if word != 0x0200 or reserved1 or reserved2:
        raise Refused(DAMAGED, "unknown format word or reserved field set")
    if not 100000 <= iterations <= 10000000:
        raise Refused(DAMAGED, "iteration count out of range")
    if name > 65534 or hint > 65534:
        raise Refused(DAMAGED, "name or hint too long")
    if size < 96 + name + hint:
        raise Refused(DAMAGED, "texts reach before the file")
    # Python's integers do not wrap; the comparisons are still made in the
    # order the format gives, as a 64-bit reader must make them.
    if not (plain < payload <= size - 96 - name - hint):
        raise Refused(DAMAGED, "lengths do not fit the file")
    if payload - plain != TAG * (plain // PIECE + 1):
        raise Refused(DAMAGED, "payload length does not match the plaintext length")
    return dict(salt=salt, payload=payload, plain=plain, iterations=iterations, name=name,
                hint=hint, flags=flags, created=created, written=written)


def nonce(index, kind):
    return struct.pack(">Q", index) + b"\0\0\0" + bytes([kind])


def open_file(path, phrase, output):
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        f.seek(max(size - TRAILER, 0))
        t = f.read(TRAILER)
        info = parse_trailer(t, size)
        n, h, p = info["name"], info["hint"], info["payload"]
        f.seek(size - 96 - h - n)
        name, hint, check = f.read(n), f.read(h), f.read(16)
        associated = name + hint + t

        phrase = phrase.rstrip(b"\r\n")
        if len(phrase) < 8:
            raise Refused(WRONG_PHRASE, "wrong phrase")
        key = hashlib.pbkdf2_hmac("sha256", phrase, info["salt"], info["iterations"], 32)
        gcm = AESGCM(key)
        try:
            gcm.decrypt(nonce(0, 2), check, associated)
        except InvalidTag:
            raise Refused(WRONG_PHRASE, "wrong phrase")

        count = info["plain"] // PIECE + 1
        f.seek(size - 96 - h - n - p)
        partial = output + ".part"
        try:
            with open(partial, "wb") as out:
                for i in range(count):
                    final = i == count - 1
                    length = info["plain"] % PIECE if final else PIECE
                    sealed = f.read(length + TAG)
                    try:
                        out.write(gcm.decrypt(nonce(i, 1 if final else 0), sealed, associated))
                    except InvalidTag:
                        raise Refused(DAMAGED, "piece %d fails its tag" % i)
            os.replace(partial, output)
        finally:
            if os.path.exists(partial):
                os.remove(partial)

    return {
        "format": "strong",
        "name_hex": name.hex(),
        "hint_hex": hint.hex(),
        "flags": info["flags"],
        "iterations": info["iterations"],
        "salt_hex": info["salt"].hex(),
        "creation_time": info["created"],
        "last_write_time": info["written"],
        "content_length": info["plain"],
        "pieces": count,
        "check_hex": check.hex(),
        "stub_length": size - 96 - h - n - p,
    }


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 1
    path, phrase_file, output = argv[1:]
    try:
        with open(phrase_file, "rb") as f:
            phrase = f.read()
        print(json.dumps(open_file(path, phrase, output), indent=1))
        return 0
    except Refused as refused:
        print("strong_reader: %s" % refused, file=sys.stderr)
        return refused.status
    except OSError as error:
        print("strong_reader: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
