// Trailers checked against the size of the file before anything else is
// read, on files far larger than memory: a stand-in Blob holds only its last
// bytes and reports every slice taken, so a reader that reads more than a
// block at a time, or computes offsets in 32 bits, shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inspectSealed, openSealed, readPieces, sealStrong, CRYPTO_DEPTH, READ_AHEAD, READ_BLOCK_SIZE } from '../src/sealed.js';
import { parseStrongTrailer, storeStrongTrailer, payloadLength } from '../src/strong.js';
import { vectorBlob, MemorySink, outcome, firstDifference } from './helpers.js';

// A file of `size` bytes: zeros, then `tail` at its end (or generated
// content from `fill`). Only .size, .slice() and .arrayBuffer() exist, as
// the modules promise to use nothing else. `log` gets the length of every
// read.
class StandInBlob {
  constructor(size, tail = new Uint8Array(0), fill = () => 0, log = []) {
    Object.assign(this, { size, tail, fill, log });
  }
  byteAt(i) {
    return i >= this.size - this.tail.length ? this.tail[i - (this.size - this.tail.length)] : this.fill(i);
  }
  slice(start = 0, end = this.size) {
    start = Math.min(start, this.size);
    end = Math.max(start, Math.min(end, this.size));
    const blob = this;
    return {
      async arrayBuffer() {
        blob.log.push(end - start);
        const out = new Uint8Array(end - start);
        for (let i = start; i < end; ++i) out[i - start] = blob.byteAt(i);
        return out.buffer;
      },
    };
  }
}

const GiB = 2 ** 30;

test('a strong file of 5 GiB: lengths past 32 bits inspected without reading the payload', async () => {
  const strong = new Uint8Array(await vectorBlob('strong-two-pieces.bin').arrayBuffer());
  const texts = strong.subarray(strong.length - 80 - 16 - 6 - 8);
  const trailer = parseStrongTrailer(strong.subarray(strong.length - 80));
  const L = 5 * GiB + 3;
  const tail = Uint8Array.from([...texts.subarray(0, texts.length - 80), ...storeStrongTrailer({ ...trailer, plainLength: L, payloadLength: payloadLength(L) })]);
  const size = 4096 + payloadLength(L) + tail.length;
  const blob = new StandInBlob(size, tail);
  const info = await inspectSealed(blob);
  assert.equal(info.contentLength, L);
  assert.equal(info.programLength, 4096);
  assert.ok(Math.max(...blob.log) <= 80 + 16 + 6 + 8, 'only the tail is read');
  // The check no longer matches the changed trailer: refused before any piece.
  blob.log.length = 0;
  const sink = new MemorySink();
  assert.equal(await outcome(openSealed(blob, new TextEncoder().encode('correct horse battery'), sink)), 'wrong-phrase');
  assert.equal(sink.parts.length, 0);
});

// How many calls of Web Crypto's `method` run at once while `work` runs, at
// most.
async function mostAtOnce(method, work) {
  const subtle = globalThis.crypto.subtle;
  const original = subtle[method];
  let running = 0, most = 0;
  subtle[method] = async function (...args) {
    most = Math.max(most, ++running);
    try {
      return await original.apply(this, args);
    } finally {
      --running;
    }
  };
  try {
    await work();
  } finally {
    delete subtle[method];
  }
  return most;
}

// Records, at every write, how many bytes were read from `log`'s blob and
// not yet written: what is held in blocks read ahead.
class AheadSink extends MemorySink {
  constructor(log) {
    super();
    Object.assign(this, { log, written: 0, mostAhead: 0 });
  }
  async write(bytes) {
    this.written += bytes.length;
    this.mostAhead = Math.max(this.mostAhead, this.log.reduce((n, x) => n + x, 0) - this.written);
    await super.write(bytes);
  }
}

// Reads come in blocks of several pieces, since every read crosses into the
// browser's process, but never more than READ_BLOCK_SIZE at once, at most
// READ_AHEAD blocks ahead of the one being cut, and only a few of a block's
// pieces are in Web Crypto at a time, so memory stays flat whatever the
// size; a file of several blocks also shows the pieces cut from them across
// the blocks' edges.
test('sealing and opening read the input in bounded blocks', async () => {
  const log = [];
  const size = (READ_AHEAD + 3) * READ_BLOCK_SIZE + 20 * 65536 + 5;
  // The block being cut, the ones asked for after it, and the pieces in Web Crypto.
  const mostAhead = (READ_AHEAD + 1) * READ_BLOCK_SIZE + CRYPTO_DEPTH * 65552;
  const content = Uint8Array.from({ length: size }, (_, i) => (i * 31 + (i >>> 16)) & 0xff);
  const input = new StandInBlob(size, content, () => 0, log);
  const sealed = new AheadSink(log);
  const phrase = new TextEncoder().encode('piece at a time');
  const sealing = await mostAtOnce('encrypt', () => sealStrong(input, { name: Uint8Array.of(0x61), phrase, iterations: 100000, creationTime: 0n, lastWriteTime: 0n }, sealed));
  assert.ok(Math.max(...log) <= READ_BLOCK_SIZE, `slices of ${Math.max(...log)} bytes`);
  assert.ok(sealed.mostAhead <= mostAhead, `${sealed.mostAhead} bytes read ahead`);
  assert.ok(sealing <= 16, `${sealing} pieces sealed at once`);
  assert.ok(Math.max(...sealed.parts.map((p) => p.length)) <= 65552);
  log.length = 0;
  const file = sealed.bytes;
  const opened = new AheadSink(log);
  const opening = await mostAtOnce('decrypt', () => openSealed(new StandInBlob(file.length, file, () => 0, log), phrase, opened));
  assert.ok(Math.max(...log) <= READ_BLOCK_SIZE, `slices of ${Math.max(...log)} bytes`);
  assert.ok(opened.mostAhead <= mostAhead + file.length - size, `${opened.mostAhead} bytes read ahead`);
  assert.ok(opening <= 16, `${opening} pieces opened at once`);
  assert.equal(opened.bytes.length, size);
  assert.equal(firstDifference(opened.bytes, content), -1);
});

// A piece must still hold its bytes while a slow caller works on it,
// however far the reading has gone on meanwhile (a reader that fills the
// same few buffers over and over must not fill one still in use).
test('pieces keep their bytes while the caller takes its time', async (t) => {
  const size = (READ_AHEAD + 3) * READ_BLOCK_SIZE + 12345;
  const content = Uint8Array.from({ length: size }, (_, i) => (i * 7 + (i >>> 13)) & 0xff);
  const pieces = [];
  for (let at = 0; at < size; at += 65552) pieces.push([at, Math.min(65552, size - at)]);
  const blobs = [['a Blob', new Blob([content])], ['a stand-in', new StandInBlob(size, content)]];
  for (const [what, blob] of blobs) {
    await t.test(what, async () => {
      let i = 0;
      for await (const piece of readPieces(blob, pieces)) {
        await new Promise((resolve) => setImmediate(resolve));
        assert.equal(firstDifference(piece, content.subarray(pieces[i][0], pieces[i][0] + pieces[i][1])), -1, `piece ${i}`);
        ++i;
      }
      assert.equal(i, pieces.length);
    });
  }
});

// A classic trailer: flags 0, payload P, name and hint block lengths.
function classicTrailer(P, N, H) {
  const v = new DataView(new ArrayBuffer(32));
  v.setUint32(0, 0x1a3f19f2, true);
  v.setUint16(4, 0x0100, true);
  v.setUint32(8, P, true);
  v.setUint16(12, N, true);
  v.setUint16(14, H, true);
  return new Uint8Array(v.buffer);
}

test('classic trailers checked against the file', async () => {
  const file = (size, P, N, H) => new StandInBlob(size, classicTrailer(P, N, H));
  const cases = [
    ['the name outside the file', file(40, 0, 9, 0), 'damaged'],
    ['the hint outside the file', file(40, 0, 1, 8), 'damaged'],
    ['the payload outside the file', file(100, 72, 1, 0), 'damaged'],
    ['a payload of 2^31 bytes', file(3 * GiB, 2 ** 31, 1, 0), 'damaged'],
    ['beyond the stub\'s reach', file(3 * GiB, 2 ** 31 - 32, 1, 0), 'damaged'],
    ['a last chunk of 8 bytes', file(70000, 65544 + 8, 1, 0), 'damaged'],
    ['a last chunk not a multiple of 8', file(1000, 20, 1, 0), 'damaged'],
    ['a chunk of zeros', file(1000, 16, 1, 0), 'wrong-phrase'],
    ['no payload at all', file(33, 0, 1, 0), 'success'],
    ['no payload, stub, hint and name', file(1000, 0, 5, 7), 'success'],
  ];
  for (const [what, blob, kind] of cases) {
    const sink = new MemorySink();
    // With no chunk to fail, any phrase opens an empty file.
    assert.equal(await outcome(openSealed(blob, Uint8Array.of(0x78), sink)), kind, what);
    assert.equal(sink.bytes.length, 0, what);
    assert.ok(Math.max(...blob.log) <= 80, what);
  }
});
