#!/usr/bin/env bash
# Writes the committed seed corpus of the fuzz targets (fuzz/corpus/) with our
# own tools: sealed files from zubseal and from the test fixture tool, their
# chunks, command lines and string-list records; strong files written from
# docs/format.md with Debian's python3-cryptography. Run it again only when the
# format or the tools change; the seeds are committed.
#   fuzz/make-seeds.sh BUILD_DIR     (a native build: BUILD_DIR/bin/zubseal,
#                                     BUILD_DIR/tests/zubfixture)
set -euo pipefail
build=$(cd "${1:?usage: fuzz/make-seeds.sh BUILD_DIR}" && pwd)
cd "$(dirname "$0")"
corpus=$PWD/corpus
phrase="correct horse"  # the phrase the reader and chunk targets try
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$corpus"
mkdir -p "$corpus"/{SealedReader,DecryptChunk,CommandLine,StringList,StrongLayout,StrongReader}

# Sealed files. The reader never looks at the stub image, so all but the
# first carry a small one: short inputs keep the fuzzer quick.
printf 'MZ%062d' 0 >"$work/stub"
head -c 200 /dev/urandom >"$work/report.doc"
printf '%s\n' "$phrase" >"$work/pw"
"$build/bin/zubseal" --password-file "$work/pw" --out "$corpus/SealedReader/zubseal-hint.exe" \
  "$work/report.doc" EXEC=ON EXECMSG=ON "HINT=いつもの山" >/dev/null
fixture() {  # output, input size, more zubfixture options...
  local out=$1 size=$2; shift 2
  head -c "$size" /dev/urandom >"$work/in"
  "$build/tests/zubfixture" --stub "$work/stub" --input "$work/in" --out "$corpus/SealedReader/$out" \
    --phrase "$phrase" "$@"
}
fixture two-chunks.exe 65600 --name data.bin --hint "two chunks"
fixture empty.exe 0 --name empty.txt
fixture japanese.exe 1000 --name 報告書.txt --hint $'パスワード文のヒント：\n山と川' --flags 3
fixture full-chunk.exe 65536 --name full.bin
printf 'MZ%062d' 0 >"$corpus/SealedReader/not-sealed.exe"

# Chunks: the payload of a sealed file as a run of (length, bytes), and
# headers forged with a matching checksum (first byte odd).
python3 - "$corpus/SealedReader/japanese.exe" "$corpus/SealedReader/two-chunks.exe" "$corpus/DecryptChunk" <<'PY'
import struct, sys
def run(path):
    b = open(path, 'rb').read()
    _, _, _, p, n, h = struct.unpack_from('<IHHIHH', b, len(b) - 32)
    payload = b[len(b) - 32 - n - h - p:len(b) - 32 - n - h]
    out = b'\x00'
    for at in range(0, p, 65544):
        chunk = payload[at:at + 65544]
        out += struct.pack('<I', len(chunk)) + chunk
    return out
out = sys.argv[3]
open(out + '/one-chunk', 'wb').write(run(sys.argv[1]))
open(out + '/two-chunks', 'wb').write(run(sys.argv[2]))
open(out + '/odd-length', 'wb').write(b'\x00' + struct.pack('<I', 20) + bytes(range(20)))
for name, claimed, body in [('forged-honest', 5, b'abcdefgh' * 2), ('forged-zero', 0, b'x' * 9),
                            ('forged-too-long', 0xFFFFFFFF, b'y' * 24), ('forged-one-over', 17, b'z' * 16)]:
    open(out + '/' + name, 'wb').write(b'\x01' + struct.pack('<I', claimed) + body)
PY

# Command lines as the system hands them over, in CP932.
line() {  # name, text (UTF-8)
  printf '%s' "$2" | iconv -f UTF-8 -t CP932 >"$corpus/CommandLine/$1"
}
line plain 'report.doc "correct horse" EXEC=ON EXECMSG=OFF'
line hint '"C:\My Files\報告書.doc" 合言葉は山と川 /exec=on -execmsg=on "HINT=いつもの \"山\""'
line escapes 'a\\b \"c\" "d e\" f" "ab "cd'
line trail-5c '表" 予定表.doc'
line empty ''
printf 'file %01030d phrase HINT=x' 0 >"$corpus/CommandLine/long-token"

# String-list records: count, then per entry its integer and its string.
python3 - "$corpus/StringList" <<'PY'
import struct, sys
out = sys.argv[1]
def entry(value, text):
    return struct.pack('<iI', value, len(text)) + text
records = {
    'two-entries': struct.pack('<i', 2) + entry(7, b'ab') + entry(0, b''),
    'empty': struct.pack('<i', 0),
    'negative-count': struct.pack('<i', -1),
    'cut-short': struct.pack('<i', 3) + entry(1, b'abc') + struct.pack('<i', 2),
    'huge-length': struct.pack('<i', 1) + struct.pack('<iI', 0, 0x7FFFFFFF),
    'long-text': struct.pack('<i', 1) + entry(-5, b'x' * 3000),
}
for name, data in records.items():
    open(out + '/' + name, 'wb').write(data)
PY
# Strong files, all under the phrase, salt and iteration count whose key the
# reader target derives once; and for the layout target, ends of files of
# any size behind a 64-bit count of the bytes before them.
/usr/bin/python3 - "$corpus" <<'PY'
import hashlib, struct, sys
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
out = sys.argv[1]
salt, iterations = b'\x10' * 16, 100000
gcm = AESGCM(hashlib.pbkdf2_hmac('sha256', b'correct horse battery', salt, iterations, 32))
stub = b'MZ' + b'0' * 62
def nonce(i, kind):
    return struct.pack('>Q', i) + b'\0\0\0' + bytes([kind])
def trailer(L, N, H, flags, P=None):
    P = L + 16 * (L // 65536 + 1) if P is None else P
    return salt + struct.pack('<QQIIIHHIIQQQ', P, L, iterations, N, H, flags, 0x0200, 0x3242555A, 0,
                              133000000000000000, 133000000000001000, 0)
def seal(content, name, hint, flags):
    t = trailer(len(content), len(name), len(hint), flags)
    a = name + hint + t
    count = len(content) // 65536 + 1
    payload = b''.join(gcm.encrypt(nonce(i, 1 if i == count - 1 else 0), content[i * 65536:(i + 1) * 65536], a)
                       for i in range(count))
    return payload, name + hint + gcm.encrypt(nonce(0, 2), b'', a) + t
def content(n):
    return bytes(i * 7 % 256 for i in range(n))
files = {
    'empty': seal(b'', b'empty.txt', b'', 0),
    'one-byte-hint': seal(content(1), b'a.txt', b'a hint', 3),
    'japanese': seal(content(1000), '報告書.txt'.encode('cp932'), 'パスワード文のヒント：\r\n山と川'.encode('cp932'), 1),
    'exact-piece': seal(content(65536), b'exact.bin', b'', 0),
    'two-pieces': seal(content(65600), b'data.bin', b'two pieces', 3),
}
def write(target, name, data):
    open(out + '/' + target + '/' + name, 'wb').write(data)
for name, (payload, tail) in files.items():
    write('StrongReader', name, stub + payload + tail)
    whole = len(payload) < 2000
    write('StrongLayout', name, struct.pack('<Q', 0 if whole else len(stub) + len(payload)) +
          (stub + payload + tail if whole else tail))
# Past 4 GiB, and lengths that wrap a careless check (valid for no key).
L = 5 << 30
write('StrongLayout', 'five-gib', struct.pack('<Q', len(stub) + L + 16 * (L // 65536 + 1)) +
      b'big.bin' + bytes(16) + trailer(L, 7, 0, 0))
write('StrongLayout', 'wrapping', struct.pack('<Q', 0) + stub + bytes(32) + b'x' + bytes(16) +
      trailer(0xFFF000FFF0010000, 1, 0, 0, P=32))
PY
ls -l "$corpus"/*
