#!/usr/bin/env bash
# Writes the committed seed corpus of the fuzz targets (fuzz/corpus/) with our
# own tools: sealed files from zubseal and from the test fixture tool, their
# chunks, command lines and string-list records. Run it again only when the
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
mkdir -p "$corpus"/{SealedReader,DecryptChunk,CommandLine,StringList}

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
ls -l "$corpus"/*
