// The classic cipher at engine level against cipher.json: the checksum, the
// key schedule, and chunk sequences encrypted and decrypted after one key
// preparation, including sequences the sealing program never writes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ClassicEngine, chunkChecksum, framedLength } from '../src/classic.js';
import { vectorJson, fromHex, hex, sha256 } from './helpers.js';

const vectors = vectorJson('cipher.json');

// "byte i of the whole stream = (a*i + b) mod 256"
function streamOf(description) {
  const [, a, b] = /\((\d+)\*i \+ (\d+)\) mod 256/.exec(description).map(Number);
  return (offset, n) => Uint8Array.from({ length: n }, (_, i) => (a * (offset + i) + b) & 0xff);
}

function phraseOf(entry) {
  if (entry.phrase_hex) return fromHex(entry.phrase_hex);
  if (entry.phrase_hex === null && /^4096 bytes/.test(entry.phrase))
    return Uint8Array.from({ length: 4096 }, (_, i) => ((i * 31 + 7) % 251) + 1);
  return new TextEncoder().encode(entry.phrase);
}

test('the checksum example', () => {
  const body = fromHex(vectors.checksum_example.body_hex);
  assert.equal(chunkChecksum(new Uint32Array(body.buffer), 0, body.length / 4).toString(16),
    vectors.checksum_example.checksum);
});

test('key schedule: table and states', () => {
  for (const v of vectors.key_schedule) {
    const e = new ClassicEngine(phraseOf(v));
    assert.deepEqual([...e.K.subarray(0, 8)].map((w) => w.toString(16).padStart(8, '0')), v.K_first8, v.phrase);
    assert.equal(e.K[4095].toString(16).padStart(8, '0'), v.K_4095, v.phrase);
    assert.equal(e.shuffleState.toString(16).padStart(8, '0'), v.shuffleState, v.phrase);
    assert.equal(sha256(new Uint8Array(e.K.buffer)), v.table_sha256, v.phrase);
  }
});

test('encrypt sequences: every chunk byte for byte', () => {
  for (const v of vectors.encrypt) {
    const stream = streamOf(v.plaintext);
    const e = new ClassicEngine(phraseOf(v));
    let offset = 0, payload = 0;
    v.pieces.forEach((n, i) => {
      const want = v.chunks[i];
      const chunk = e.encryptPiece(stream(offset, n), new Uint8Array(framedLength(n) - 8 - n));
      offset += n;
      payload += chunk.length;
      const where = `${v.phrase}, chunk ${i}`;
      assert.equal(chunk.length, want.L, where);
      assert.equal(hex(chunk.subarray(0, 32)), want.first32_hex, where);
      assert.equal(sha256(chunk), want.sha256, where);
      if (want.hex) assert.equal(hex(chunk), want.hex, where);
    });
    assert.equal(payload, v.payloadLength, v.phrase);
  }
});

test('decrypt sequences: chunks with pad bytes made and taken apart in order', () => {
  for (const v of vectors.decrypt) {
    const stream = streamOf(v.plaintext);
    const writer = new ClassicEngine(phraseOf(v));
    const reader = new ClassicEngine(phraseOf(v));
    let offset = 0;
    v.pieces.forEach((n, i) => {
      const want = v.chunks[i];
      const where = `${v.phrase}, chunk ${i}`;
      const piece = stream(offset, n);
      offset += n;
      const chunk = writer.encryptPiece(piece, fromHex(want.pad_hex));
      assert.equal(sha256(chunk), want.cipher_sha256, where);
      if (want.cipher_hex) assert.equal(hex(chunk), want.cipher_hex, where);
      assert.equal(hex(reader.decryptChunk(chunk)), hex(piece), where);
    });
  }
});

test('a chunk is refused when its check fails or its length is not one a writer makes', () => {
  const phrase = new TextEncoder().encode('pass phrase');
  const sealed = new ClassicEngine(phrase).encryptPiece(Uint8Array.of(1, 2, 3), new Uint8Array(5));
  const cases = [
    ['the wrong phrase', 'other phrase', sealed],
    ['a flipped bit', 'pass phrase', sealed.map((b, i) => (i === 5 ? b ^ 1 : b))],
    ['8 bytes', 'pass phrase', sealed.subarray(0, 8)],
    ['not a multiple of 8', 'pass phrase', sealed.subarray(0, 12)],
    ['longer than a chunk', 'pass phrase', new Uint8Array(65552)],
  ];
  for (const [what, key, chunk] of cases)
    assert.equal(new ClassicEngine(new TextEncoder().encode(key)).decryptChunk(chunk), null, what);
});
