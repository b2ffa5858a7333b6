// Every reference vector read byte for byte, and the strong writer
// reproducing the strong ones from their salts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inspectSealed, openSealed, sealStrong } from '../src/sealed.js';
import { deriveKeyBytes } from '../src/strong.js';
import { vectorDir, vectorJson, vectorBlob, fromHex, hex, sha256, MemorySink, outcome, firstDifference } from './helpers.js';

const classic = vectorJson('sealed.json').files;
const strong = vectorJson('strong.json');

test('classic vectors: name, hint, flags, times and content', async (t) => {
  for (const v of classic) {
    await t.test(v.file, async () => {
      const blob = vectorBlob(v.file);
      const info = await inspectSealed(blob);
      assert.equal(info.format, 'classic');
      assert.equal(hex(info.name), v.name_hex);
      assert.equal(hex(info.hint), v.hint_hex ?? '');
      assert.equal(info.flags, v.flags);
      assert.equal(info.creationTime, BigInt(v.creationTime));
      assert.equal(info.lastWriteTime, BigInt(v.lastWriteTime));
      assert.equal(info.programLength, v.stub_bytes);
      const sink = new MemorySink();
      await openSealed(blob, fromHex(v.phrase_hex), sink);
      assert.equal(sink.state, 'closed');
      assert.equal(sink.bytes.length, v.content.length);
      assert.equal(sha256(sink.bytes), v.content.sha256);
    });
  }
});

test('strong vectors: name, hint, flags, times and content', async (t) => {
  for (const v of strong.files) {
    await t.test(v.file, async () => {
      const blob = vectorBlob(v.file);
      const info = await inspectSealed(blob);
      assert.deepEqual(
        { ...info, name: hex(info.name), hint: hex(info.hint) },
        {
          format: 'strong', name: v.name_hex, hint: v.hint_hex, flags: v.flags, iterations: v.iterations,
          creationTime: BigInt(v.creation_time), lastWriteTime: BigInt(v.last_write_time),
          contentLength: v.content_length, programLength: v.stub_length,
        });
      const sink = new MemorySink();
      await openSealed(blob, fromHex(v.phrase_hex), sink);
      assert.equal(sink.state, 'closed');
      assert.equal(sink.bytes.length, v.content_length);
      assert.equal(sha256(sink.bytes), v.content_sha256);
    });
  }
});

test('strong vectors: the key derived from phrase, salt and iterations', async () => {
  for (const v of strong.files)
    assert.equal(hex(await deriveKeyBytes(fromHex(v.phrase_hex), fromHex(v.salt_hex), v.iterations)), v.key_hex, v.file);
});

test('the strong writer given the salt reproduces each strong vector', async (t) => {
  for (const v of strong.files) {
    await t.test(v.file, async () => {
      const expected = new Uint8Array(readFileSync(vectorDir + v.file));
      // The content comes from opening the vector; the stub is its first bytes.
      const content = new MemorySink();
      await openSealed(new Blob([expected]), fromHex(v.phrase_hex), content);
      const sink = new MemorySink();
      await sealStrong(new Blob([content.bytes]), {
        name: fromHex(v.name_hex), hint: fromHex(v.hint_hex), phrase: fromHex(v.phrase_hex), flags: v.flags,
        iterations: v.iterations, creationTime: BigInt(v.creation_time), lastWriteTime: BigInt(v.last_write_time),
        program: expected.subarray(0, v.stub_length), salt: fromHex(v.salt_hex),
      }, sink);
      assert.equal(sink.state, 'closed');
      assert.equal(firstDifference(sink.bytes, expected), -1);
    });
  }
});

test('files every reader must refuse', async (t) => {
  for (const v of strong.must_refuse) {
    await t.test(v.file, async () => {
      const sink = new MemorySink();
      assert.equal(await outcome(openSealed(vectorBlob(v.file), fromHex(v.phrase_hex), sink)), v.verdict);
      assert.equal(sink.parts.length, 0);
      assert.equal(sink.state, 'aborted');
    });
  }
});
