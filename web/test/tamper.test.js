// Sealed files damaged or forged the ways the native sweep tries: cut and
// extended at every region boundary, every trailer byte flipped, sampled
// bytes of every region, regions inserted and taken out, pieces and the
// check rearranged. Each must be refused as damaged, as a wrong phrase or as
// no sealed file, never opened; a refusal aborts the sink, and a wrong
// phrase or a file that is not sealed has written nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openSealed, sealStrong } from '../src/sealed.js';
import { vectorBlob, MemorySink, outcome } from './helpers.js';

const PHRASE = new TextEncoder().encode('sweep phrase 1234');
const SEALED_PIECE = 65552, CHECK = 16, TRAILER = 80;
const STUB = Uint8Array.from({ length: 64 }, (_, i) => i);
const NAME = Uint8Array.of(0x95, 0xf1, 0x8d, 0x90, 0x8f, 0x91, 0x2e, 0x64, 0x6f, 0x63); // 報告書.doc
const HINT = Uint8Array.of(0x83, 0x71, 0x83, 0x93, 0x83, 0x67, 0x0d, 0x0a, 0x8e, 0x52); // ヒント CR LF 山

const pattern = (n, seed) => Uint8Array.from({ length: n }, (_, i) => (i * 167 + seed * 13 + (i >> 8)) & 0xff);
const splice = (b, from, to, instead = new Uint8Array(0)) =>
  Uint8Array.from([...b.subarray(0, from), ...instead, ...b.subarray(to)]);
const flip = (b, at, mask) => b.map((x, i) => (i === at ? x ^ mask : x));

async function sealSample() {
  const sink = new MemorySink();
  // Three pieces, the last one short.
  await sealStrong(new Blob([pattern(2 * 65536 + 777, 7)]), {
    name: NAME, hint: HINT, phrase: PHRASE, flags: 3, iterations: 100000,
    creationTime: 133000000000000000n, lastWriteTime: 133000000000001000n, program: STUB,
  }, sink);
  return sink.bytes;
}

function regionsOf(file) {
  const E = file.length, texts = E - TRAILER - CHECK - HINT.length - NAME.length;
  const regions = [{ name: 'program part', start: 0, end: STUB.length }];
  for (let i = 0, at = STUB.length; at < texts; ++i, at += SEALED_PIECE)
    regions.push({ name: `piece ${i}`, start: at, end: Math.min(at + SEALED_PIECE, texts) });
  regions.push({ name: 'name', start: texts, end: texts + NAME.length });
  regions.push({ name: 'hint', start: texts + NAME.length, end: E - TRAILER - CHECK });
  regions.push({ name: 'check', start: E - TRAILER - CHECK, end: E - TRAILER });
  regions.push({ name: 'trailer', start: E - TRAILER, end: E });
  return regions;
}

// Cut at, and a byte either side of, every region boundary; extended.
function cutAndExtended(file, regions) {
  const E = file.length;
  const cuts = new Set([1, 31, 32, 33, 79, 80, 81]);
  for (const r of regions) for (const b of [r.start, r.end]) for (const d of [-1, 0, 1]) if (b + d > 0 && b + d < E) cuts.add(b + d);
  const cases = [...cuts].map((at) => [`cut to ${at} bytes`, file.subarray(0, at)]);
  for (const extra of [1, 16, 80, 65552]) cases.push([`extended by ${extra} zero bytes`, splice(file, E, E, new Uint8Array(extra))]);
  return cases;
}

// Every case refused the way a reader must; changes to the program part
// alone may open, with the content as sealed.
async function sweep(cases, phrase = PHRASE) {
  const faults = [];
  for (const [what, bytes, programPartOnly] of cases) {
    const sink = new MemorySink();
    const kind = await outcome(openSealed(new Blob([bytes]), phrase, sink));
    if (kind === 'success' && programPartOnly) continue;
    if (!['damaged', 'wrong-phrase', 'not-sealed'].includes(kind)) faults.push(`${what}: ${kind}`);
    else if (sink.state !== 'aborted') faults.push(`${what}: ${kind} and the sink ${sink.state}`);
    else if (kind !== 'damaged' && sink.parts.length) faults.push(`${what}: ${kind} after writing`);
  }
  assert.deepEqual(faults, []);
}

test('strong format tampered with', async (t) => {
  const file = await sealSample();
  const regions = regionsOf(file);
  const E = file.length;
  const find = (name) => regions.find((r) => r.name === name);
  const part = (r) => file.subarray(r.start, r.end);
  const programEnd = find('program part').end;

  await t.test('cut and extended at every region boundary', async () => {
    const cases = cutAndExtended(file, regions);
    for (const r of regions) {
      for (const extra of [1, 16])
        cases.push([`${extra} bytes inserted before ${r.name}`, splice(file, r.start, r.start, pattern(extra, r.start)), r.start <= programEnd]);
      if (r.name !== 'trailer') cases.push([`${r.name} taken out`, splice(file, r.start, r.end), r.name === 'program part']);
    }
    cases.push(['trailer repeated', splice(file, E, E, part(find('trailer')))]);
    await sweep(cases);
  });

  await t.test('every trailer byte flipped', async () => {
    const cases = [];
    for (let i = 0; i < TRAILER; ++i) for (const mask of [0x01, 0x80]) cases.push([`trailer byte ${i} ^ ${mask}`, flip(file, E - TRAILER + i, mask)]);
    await sweep(cases);
  });

  await t.test('sampled bytes of every region', async () => {
    const cases = [];
    for (const r of regions) {
      if (r.name === 'trailer') continue;
      const n = r.end - r.start;
      const at = new Set([0, 1, Math.floor(n / 3), Math.floor(n / 2), n - 1]);
      if (r.name.startsWith('piece')) at.add(n - 17).add(n - 16);
      for (const offset of at) for (const mask of [0x01, 0x80])
        cases.push([`${r.name} byte ${offset} ^ ${mask}`, flip(file, r.start + offset, mask), r.name === 'program part']);
    }
    await sweep(cases);
  });

  await t.test('pieces and the check rearranged', async () => {
    const [p0, p1, p2] = ['piece 0', 'piece 1', 'piece 2'].map(find);
    const name = find('name'), check = find('check');
    const swapped = Uint8Array.from([...file.subarray(0, p0.start), ...part(p1), ...part(p0), ...file.subarray(p1.end)]);
    const checkFirst = Uint8Array.from([...file.subarray(0, name.start), ...part(check), ...file.subarray(name.start, check.start), ...file.subarray(check.end)]);
    const repeated = splice(file, p1.start, p1.end, part(p0));
    await sweep([['pieces 0 and 1 swapped', swapped], ['check before the name', checkFirst], ['piece 0 in place of piece 1', repeated],
      ['the last piece dropped, the file as long', splice(file, p2.start, p2.end, new Uint8Array(p2.end - p2.start))]]);
  });

  await t.test('a wrong phrase, and phrases cut short', async () => {
    await sweep([['wrong phrase', file]], new TextEncoder().encode('sweep phrase 1235'));
    await sweep([['seven bytes', file]], PHRASE.subarray(0, 7));
  });
});

test('classic format cut and extended', async () => {
  const file = new Uint8Array(await vectorBlob('sealed-hint.bin').arrayBuffer());
  const phrase = new TextEncoder().encode('correct horse');
  // stub, three chunks, hint block (33), name block (11), trailer (32)
  const E = file.length, nameAt = E - 32 - 11, hintAt = nameAt - 33;
  const regions = [{ start: 0, end: 64 }, { start: 64, end: 64 + 65544 }, { start: 64 + 65544, end: 64 + 2 * 65544 },
    { start: 64 + 2 * 65544, end: hintAt }, { start: hintAt, end: nameAt }, { start: nameAt, end: E - 32 }, { start: E - 32, end: E }];
  const cases = cutAndExtended(file, regions);
  cases.push(['the trailer only', file.subarray(E - 32)]);
  await sweep(cases, phrase);
});
