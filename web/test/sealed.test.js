// Sealing and opening through Blobs and sinks: sizes around the piece
// boundary, a file without a program part, what the sink sees when the work
// is cancelled or refused, and how files that are not sealed are told.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  inspectSealed, openSealed, sealStrong, unlockSealed, filetimeFromUnixMs, unixMsFromFiletime, STRONG_DEFAULT_ITERATIONS,
} from '../src/sealed.js';
import { ClassicEngine, framedLength } from '../src/classic.js';
import { vectorBlob, sha256, MemorySink, outcome } from './helpers.js';

const PHRASE = new TextEncoder().encode('round trip phrase');
const STUB = Uint8Array.of(0x4d, 0x5a, 1, 2, 3);
const request = (extra = {}) => ({
  name: new TextEncoder().encode('data.bin'), phrase: PHRASE, iterations: 100000,
  creationTime: 133000000000000000n, lastWriteTime: 133000000000001000n, program: STUB, ...extra,
});
const content = (n) => Uint8Array.from({ length: n }, (_, i) => (i * 7 + (i >> 16)) & 0xff);

async function seal(plain, extra) {
  const sink = new MemorySink();
  await sealStrong(new Blob([plain]), request(extra), sink);
  assert.equal(sink.state, 'closed');
  return sink.bytes;
}

async function open(file, phrase = PHRASE, options) {
  const sink = new MemorySink();
  await openSealed(new Blob([file]), phrase, sink, options);
  assert.equal(sink.state, 'closed');
  return sink.bytes;
}

test('sealed and opened again, sizes around a piece', async () => {
  for (const n of [0, 1, 65535, 65536, 65537, 2 * 65536 + 1]) {
    const plain = content(n);
    const file = await seal(plain);
    const info = await inspectSealed(new Blob([file]));
    assert.equal(info.contentLength, n);
    assert.equal(info.programLength, STUB.length);
    assert.equal(sha256(await open(file)), sha256(plain), `${n} bytes`);
  }
});

test('a file without a program part opens like any other', async () => {
  const plain = content(70000);
  const file = await seal(plain, { program: new Uint8Array(0), hint: Uint8Array.of(0x61) });
  const info = await inspectSealed(new Blob([file]));
  assert.equal(info.programLength, 0);
  assert.equal(info.hint[0], 0x61);
  assert.equal(sha256(await open(file)), sha256(plain));
});

test('the phrase is keyed without its trailing line breaks, inner ones kept', async () => {
  const phrase = new TextEncoder().encode('two\r\nlines here');
  const file = await seal(content(10), { phrase: Uint8Array.from([...phrase, 0x0d, 0x0a]) });
  assert.equal((await open(file, Uint8Array.from([...phrase, 0x0a, 0x0a]))).length, 10);
  const oneLine = new TextEncoder().encode('twolines here');
  assert.equal(await outcome(openSealed(new Blob([file]), oneLine, new MemorySink())), 'wrong-phrase');
});

// A classic file of one piece under `phrase`, without program part or hint.
function classicFile(phrase, piece) {
  const chunk = new ClassicEngine(phrase).encryptPiece(piece, new Uint8Array(framedLength(piece.length) - 8 - piece.length));
  const trailer = new DataView(new ArrayBuffer(32));
  trailer.setUint32(0, 0x1a3f19f2, true);
  trailer.setUint16(4, 0x0100, true);
  trailer.setUint32(8, chunk.length, true);
  trailer.setUint16(12, 2, true);
  // The name "x" scrambled with the key byte 0x20.
  return Uint8Array.from([...chunk, 0x78 ^ 0x20, 0x20, ...new Uint8Array(trailer.buffer)]);
}

test('the classic reader keys as the stub does: at most 4095 bytes, without trailing line breaks', async () => {
  const phrase = Uint8Array.from({ length: 4095 }, (_, i) => 0x41 + (i % 26));
  const file = classicFile(phrase, Uint8Array.of(1, 2, 3));
  const cases = [
    ['the phrase', phrase, 'success'],
    ['a byte more, which the box never holds', Uint8Array.from([...phrase, 0x41]), 'success'],
    ['a byte less', phrase.subarray(0, 4094), 'wrong-phrase'],
    ['nothing', new Uint8Array(0), 'wrong-phrase'],
  ];
  for (const [what, typed, kind] of cases) {
    const sink = new MemorySink();
    assert.equal(await outcome(openSealed(new Blob([file]), typed, sink)), kind, what);
    assert.equal(sink.bytes.length, kind === 'success' ? 3 : 0, what);
  }
  const short = classicFile(phrase.subarray(0, 10), Uint8Array.of(9));
  assert.equal(await outcome(openSealed(new Blob([short]), Uint8Array.from([...phrase.subarray(0, 10), 0x0d, 0x0a, 0x0a]), new MemorySink())), 'success');
});

test('cancelled: before the key, and between pieces', async () => {
  const file = await seal(content(3 * 65536));
  const early = new AbortController();
  early.abort();
  for (const work of [
    (sink) => openSealed(new Blob([file]), PHRASE, sink, { signal: early.signal }),
    (sink) => sealStrong(new Blob([content(10)]), request(), sink, { signal: early.signal }),
  ]) {
    const sink = new MemorySink();
    assert.equal(await outcome(work(sink)), 'cancelled');
    assert.equal(sink.state, 'aborted');
    assert.equal(sink.parts.length, 0);
  }
  // Cancelled once the first piece is out, as a user's click would.
  for (const work of [
    (sink, options) => openSealed(new Blob([file]), PHRASE, sink, options),
    (sink, options) => sealStrong(new Blob([content(3 * 65536)]), request(), sink, options),
  ]) {
    const later = new AbortController();
    const sink = new MemorySink();
    const progress = [];
    const onProgress = (done, total) => {
      progress.push([done, total]);
      later.abort();
    };
    assert.equal(await outcome(work(sink, { onProgress, signal: later.signal })), 'cancelled');
    assert.equal(sink.state, 'aborted');
    assert.deepEqual(progress, [[65536, 3 * 65536]]);
  }
});

test('what is not a sealed file, and what is damaged', async () => {
  const strongEmpty = new Uint8Array(await vectorBlob('strong-empty.bin').arrayBuffer());
  const cases = [
    ['an empty file', new Uint8Array(0), 'not-sealed'],
    ['a short text', new TextEncoder().encode('hello'), 'not-sealed'],
    ['a document', new Uint8Array(500).fill(0x20), 'not-sealed'],
    // A Windows program without a trailer is a sealed file cut or extended.
    ['a program', Uint8Array.from([0x4d, 0x5a, ...new Uint8Array(500)]), 'damaged'],
    // A strong magic with no room for the strong trailer.
    ['a strong trailer cut to 40 bytes', strongEmpty.subarray(strongEmpty.length - 40), 'not-sealed'],
  ];
  for (const [what, bytes, kind] of cases) {
    assert.equal(await outcome(inspectSealed(new Blob([bytes]))), kind, what);
    const sink = new MemorySink();
    assert.equal(await outcome(openSealed(new Blob([bytes]), PHRASE, sink)), kind, what);
    assert.equal(sink.state, 'aborted', what);
  }
});

test('what the writer refuses before writing anything', async () => {
  const cases = [
    ['a short phrase', { phrase: new TextEncoder().encode('seven\r\n\r\n') }],
    ['too few iterations', { iterations: 99999 }],
    ['too many iterations', { iterations: 10000001 }],
    ['a name too long', { name: new Uint8Array(65535) }],
    ['a hint too long', { hint: new Uint8Array(65535) }],
    ['a salt not 16 bytes', { salt: new Uint8Array(15) }],
  ];
  for (const [what, extra] of cases) {
    const sink = new MemorySink();
    await assert.rejects(sealStrong(new Blob([content(10)]), request(extra), sink), RangeError, what);
    assert.equal(sink.state, 'aborted', what);
    assert.equal(sink.parts.length, 0, what);
  }
});

test('FILETIME and File.lastModified', () => {
  const cases = [
    [0, 116444736000000000n],
    [1700000000123, 133444736001230000n],
  ];
  for (const [ms, filetime] of cases) {
    assert.equal(filetimeFromUnixMs(ms), filetime);
    assert.equal(unixMsFromFiletime(filetime), ms);
  }
  assert.equal(STRONG_DEFAULT_ITERATIONS, 600000);
});

test('a wrong phrase writes nothing; a damaged piece after good ones aborts what was written', async () => {
  const flipped = async (file, at) => {
    const bytes = new Uint8Array(await vectorBlob(file).arrayBuffer());
    bytes[at] ^= 0x10;
    return new Blob([bytes]);
  };
  const ascii = (text) => new TextEncoder().encode(text);
  const cases = [
    ['strong, wrong phrase', vectorBlob('strong-two-pieces.bin'), ascii('correct horse battery!'), 'wrong-phrase', 0],
    ['strong, the final piece damaged', await flipped('strong-two-pieces.bin', 64 + 65552 + 1), ascii('correct horse battery'), 'damaged', 1],
    ['classic, wrong phrase', vectorBlob('sealed-hint.bin'), ascii('correct horsf'), 'wrong-phrase', 0],
    ['classic, the second chunk damaged', await flipped('sealed-hint.bin', 64 + 65544 + 100), ascii('correct horse'), 'damaged', 1],
  ];
  for (const [what, blob, phrase, kind, written] of cases) {
    const sink = new MemorySink();
    assert.equal(await outcome(openSealed(blob, phrase, sink)), kind, what);
    assert.equal(sink.parts.length, written, what);
    assert.equal(sink.state, 'aborted', what);
  }
});

test('the phrase verified first, the content written later without a second key derivation', async () => {
  const ascii = (text) => new TextEncoder().encode(text);
  const files = [
    ['strong', vectorBlob('strong-two-pieces.bin'), ascii('correct horse battery'), 65537],
    ['classic', vectorBlob('sealed-hint.bin'), ascii('correct horse'), 150000],
  ];
  const subtle = globalThis.crypto.subtle;
  const deriveBits = subtle.deriveBits;
  let derived = 0;
  subtle.deriveBits = function (...args) {
    ++derived;
    return deriveBits.apply(this, args);
  };
  try {
    for (const [format, blob, phrase, length] of files) {
      assert.equal(await outcome(unlockSealed(blob, ascii('not the phrase'))), 'wrong-phrase', format);
      derived = 0;
      const unlocked = await unlockSealed(blob, phrase);
      assert.equal(unlocked.info.format, format);
      const sink = new MemorySink();
      await openSealed(blob, new Uint8Array(0), sink, { unlocked });
      assert.equal(sink.bytes.length, length, format);
      assert.equal(derived, format === 'strong' ? 1 : 0, format);
      // A handle opens only the file it was made for.
      const other = new MemorySink();
      await assert.rejects(openSealed(new Blob([await blob.arrayBuffer()]), phrase, other, { unlocked }), TypeError);
      assert.equal(other.state, 'aborted');
    }
  } finally {
    subtle.deriveBits = deriveBits;
  }
});
