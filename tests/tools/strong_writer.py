#!/usr/bin/env python3
"""An independent writer of the strong format, written from docs/format.md.

    strong_writer.py [options] STUB CONTENT PHRASE_FILE OUTPUT

Seals CONTENT behind the program image STUB into OUTPUT. PHRASE_FILE holds
the phrase as Shift-JIS bytes (line breaks at its end do not count). Options:

    --name TEXT        stored name (UTF-8, stored as Shift-JIS); default: CONTENT's name
    --hint TEXT        hint (UTF-8, stored as Shift-JIS, as it stands); default: none
    --flags N          after-decryption flags; default 3
    --iterations N     PBKDF2 iterations; default 600000
    --times C,W        creation and last-write FILETIMEs; default 0,0
    --salt HEX         16 salt bytes instead of random ones (for comparing with vectors)

Exits 0, or 1 for bad arguments or a file that cannot be read or written.
"""
import argparse
import hashlib
import os
import struct
import sys

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

PIECE = 65536
TAG = 16
FORMAT_WORD = 0x0200
MAGIC = b"ZUB2"


def nonce(index, kind):
    return struct.pack(">Q", index) + b"\0\0\0" + bytes([kind])


def trailer(salt, plain, iterations, name, hint, flags, created, written):
    pieces = plain // PIECE + 1
    payload = plain + TAG * pieces
    head = struct.pack("<16sQQIIIHH", salt, payload, plain, iterations, len(name), len(hint), flags,
                       FORMAT_WORD)
    return head + MAGIC + struct.pack("<IQQQ", 0, created, written, 0)


def seal(stub, content, phrase, name, hint, flags, iterations, created, written, salt):
    phrase = phrase.rstrip(b"\r\n")
    if len(phrase) < 8:
        raise ValueError("the phrase needs 8 bytes without its line breaks at the end")
    t = trailer(salt, len(content), iterations, name, hint, flags, created, written)
    associated = name + hint + t
    gcm = AESGCM(hashlib.pbkdf2_hmac("sha256", phrase, salt, iterations, 32))
    count = len(content) // PIECE + 1
    pieces = []
    for i in range(count):
        kind = 1 if i == count - 1 else 0
        pieces.append(gcm.encrypt(nonce(i, kind), content[i * PIECE:(i + 1) * PIECE], associated))
    check = gcm.encrypt(nonce(0, 2), b"", associated)
    return stub + b"".join(pieces) + name + hint + check + t


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("stub")
    parser.add_argument("content")
    parser.add_argument("phrase_file")
    parser.add_argument("output")
    parser.add_argument("--name")
    parser.add_argument("--hint", default="")
    parser.add_argument("--flags", type=int, default=3)
    parser.add_argument("--iterations", type=int, default=600000)
    parser.add_argument("--times", default="0,0")
    parser.add_argument("--salt")
    args = parser.parse_args(argv[1:])
    try:
        created, written = (int(x) for x in args.times.split(","))
        salt = bytes.fromhex(args.salt) if args.salt else os.urandom(16)
        if len(salt) != 16:
            raise ValueError("the salt is 16 bytes")
        name = (args.name if args.name is not None else os.path.basename(args.content)).encode("cp932")
        hint = args.hint.encode("cp932")
        with open(args.stub, "rb") as f:
            stub = f.read()
        with open(args.content, "rb") as f:
            content = f.read()
        with open(args.phrase_file, "rb") as f:
            phrase = f.read()
        sealed = seal(stub, content, phrase, name, hint, args.flags, args.iterations, created, written,
                      salt)
        with open(args.output, "wb") as f:
            f.write(sealed)
        return 0
    except (OSError, ValueError) as error:
        print("strong_writer: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
