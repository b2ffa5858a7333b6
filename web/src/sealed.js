// Sealed files as Blobs: telling the formats apart, opening both and sealing
// the strong one. The input is read a block of pieces at a time through
// Blob.slice and every result goes to a sink piece by piece, so memory stays
// flat whatever the size.
import {
  TRAILER_MAGIC, TRAILER_SIZE, MAX_CHUNK, MIN_CHUNK, MAX_SEALED_TAIL, ClassicEngine, revealBlock,
} from './classic.js';
import {
  STRONG_MAGIC, STRONG_TRAILER_SIZE, SALT_SIZE, TAG_SIZE, CHECK_SIZE, PIECE_SIZE, MIN_ITERATIONS,
  MAX_ITERATIONS, STRONG_DEFAULT_ITERATIONS, MAX_TEXT_BYTES, MIN_STRONG_PHRASE, pieceCount, payloadLength,
  parseStrongTrailer, storeStrongTrailer, strongLayoutSound, pieceNonce, checkNonce, deriveStrongKey,
  sealMessage, openMessage,
} from './strong.js';
import { trimLineBreaks, MAX_PHRASE_BYTES } from './phrase-bytes.js';

export { STRONG_DEFAULT_ITERATIONS, MIN_ITERATIONS, MAX_ITERATIONS, MAX_TEXT_BYTES };

// The native sealer takes at most this many bytes of typed hint, HINT_PREFIX
// not counted (the stored hint is HINT_PREFIX and the typed hint when the
// prefix is asked for, even when nothing is typed); the format would hold
// MAX_TEXT_BYTES.
export const MAX_HINT_BYTES = 4096;
export const FLAG_RUN_AFTER_DECRYPTION = 1;
export const FLAG_ASK_BEFORE_RUNNING = 2;
// The line the sealers usually begin a hint with: パスワード文のヒント： and CR LF.
export const HINT_PREFIX = Uint8Array.of(
  0x83, 0x70, 0x83, 0x58, 0x83, 0x8f, 0x81, 0x5b, 0x83, 0x68, 0x95, 0xb6, 0x82, 0xcc,
  0x83, 0x71, 0x83, 0x93, 0x83, 0x67, 0x81, 0x46, 0x0d, 0x0a);

// FILETIME counts 100 ns from 1601; File.lastModified counts ms from 1970.
const FILETIME_UNIX_EPOCH = 116444736000000000n;
export function filetimeFromUnixMs(ms) {
  return FILETIME_UNIX_EPOCH + BigInt(Math.trunc(ms)) * 10000n;
}
export function unixMsFromFiletime(filetime) {
  return Number((BigInt(filetime) - FILETIME_UNIX_EPOCH) / 10000n);
}

export class SealedError extends Error {
  // kind: 'not-sealed', 'damaged', 'wrong-phrase' or 'cancelled'
  constructor(kind, detail) {
    super(detail ? `${kind}: ${detail}` : kind);
    this.name = 'SealedError';
    this.kind = kind;
  }
}

async function readAt(blob, offset, length) {
  const bytes = new Uint8Array(await blob.slice(offset, offset + length).arrayBuffer());
  // A file that shrank since it was measured no longer holds what was checked.
  if (bytes.length !== length) throw new Error('the file changed while it was read');
  return bytes;
}

function concat(...parts) {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// Everything about a sealed file that can be known without the phrase,
// with what opening it needs kept out of sight.
const details = new WeakMap();

async function inspectStrong(blob, tail) {
  const E = blob.size;
  const t = parseStrongTrailer(tail);
  if (!strongLayoutSound(t, E)) throw new SealedError('damaged', 'its trailer does not fit the file');
  const trailerAt = E - STRONG_TRAILER_SIZE;
  const checkAt = trailerAt - CHECK_SIZE;
  const hintAt = checkAt - t.hintLength;
  const nameAt = hintAt - t.nameLength;
  const P = Number(t.payloadLength);
  const texts = await readAt(blob, nameAt, t.nameLength + t.hintLength + CHECK_SIZE);
  const name = texts.slice(0, t.nameLength);
  const hint = texts.slice(t.nameLength, t.nameLength + t.hintLength);
  const info = {
    format: 'strong', name, hint, flags: t.flags, iterations: t.iterations,
    creationTime: t.creationTime, lastWriteTime: t.lastWriteTime,
    contentLength: Number(t.plainLength), programLength: nameAt - P,
  };
  details.set(info, {
    trailer: t, payloadAt: nameAt - P, check: texts.slice(t.nameLength + t.hintLength),
    additionalData: concat(name, hint, tail),
  });
  return info;
}

async function inspectClassic(blob, tail) {
  const E = blob.size;
  const v = new DataView(tail.buffer, tail.byteOffset, TRAILER_SIZE);
  const flags = v.getUint16(6, true);
  const P = v.getUint32(8, true);
  const N = v.getUint16(12, true);
  const H = v.getUint16(14, true);
  const nameDistance = TRAILER_SIZE + N;
  const hintDistance = nameDistance + H;
  if (nameDistance > E || hintDistance > E) throw new SealedError('damaged', 'its name or hint lies outside the file');
  const payloadDistance = hintDistance + P;
  const last = P % MAX_CHUNK || MAX_CHUNK;
  if (P >= 0x80000000 || payloadDistance > E || payloadDistance > MAX_SEALED_TAIL ||
      (P !== 0 && (last < MIN_CHUNK || last % 8 !== 0)))
    throw new SealedError('damaged', 'its content does not lie inside the file');
  const blocks = await readAt(blob, E - hintDistance, H + N);
  const info = {
    format: 'classic', name: revealBlock(blocks.subarray(H)), hint: revealBlock(blocks.subarray(0, H)), flags,
    creationTime: v.getBigUint64(16, true), lastWriteTime: v.getBigUint64(24, true),
    programLength: E - payloadDistance,
  };
  details.set(info, { payloadAt: E - payloadDistance, payloadLength: P });
  return info;
}

// -> {format, name, hint, flags, iterations?, creationTime, lastWriteTime,
// contentLength?, programLength}; the texts as code page 932 bytes, the
// times as FILETIME BigInts. Throws SealedError 'not-sealed' or 'damaged'.
export async function inspectSealed(blob) {
  const E = blob.size;
  const tail = E >= TRAILER_SIZE ? await readAt(blob, Math.max(0, E - STRONG_TRAILER_SIZE), Math.min(E, STRONG_TRAILER_SIZE)) : new Uint8Array(0);
  const magicAt = tail.length - TRAILER_SIZE;
  const magic = magicAt >= 0 ? new DataView(tail.buffer).getUint32(magicAt, true) : 0;
  if (magic === TRAILER_MAGIC) return inspectClassic(blob, tail.subarray(magicAt));
  if (magic === STRONG_MAGIC && tail.length === STRONG_TRAILER_SIZE) return inspectStrong(blob, tail);
  // A Windows program without a trailer at its end is most likely a sealed
  // file cut short or extended, say by a mail gateway.
  const start = E >= 2 ? await readAt(blob, 0, 2) : new Uint8Array(0);
  if (start[0] === 0x4d && start[1] === 0x5a) throw new SealedError('damaged', 'no trailer at its end');
  throw new SealedError('not-sealed');
}

function throwIfCancelled(signal) {
  if (signal?.aborted) throw new SealedError('cancelled');
}

// The input is read in blocks of at most this many bytes, several pieces at
// once, and the pieces are cut from them: every Blob read crosses into the
// browser's own process, and one crossing per 64 KiB piece costs several
// times what the cryptography does. In Chromium, reading 256 MiB took about
// 0.6 s in blocks of 4 MiB, 0.4 s in blocks of 8 MiB and 0.35 s in blocks of
// 16 MiB; the last made the browser grow by up to 220 MiB for 1 GiB (the
// goal is 256), so 8 MiB.
export const READ_BLOCK_SIZE = 8 * 1024 * 1024;
// Blocks asked for ahead of the one being cut into pieces, so that the
// browser always has a read to work on while the Worker encrypts and writes:
// with one, a write that held the Worker up left the browser's reading idle
// until the Worker came back. At most READ_AHEAD + 1 blocks are held.
export const READ_AHEAD = 2;
// Web Crypto calls under way at once. Chromium runs AES-GCM on the calling
// thread, so more gain nothing there; engines that hand it to threads of
// their own keep that many busy.
export const CRYPTO_DEPTH = 8;

// Consecutive pieces [offset, length], each starting where the one before
// ends, grouped into blocks {at, length, first, end} of at most
// READ_BLOCK_SIZE bytes (a larger piece is a block of its own).
function blocksOf(pieces) {
  const blocks = [];
  for (let i = 0; i < pieces.length; ) {
    const first = i;
    const at = pieces[i][0];
    let length = pieces[i][1];
    for (++i; i < pieces.length && length + pieces[i][1] <= READ_BLOCK_SIZE; ++i) length += pieces[i][1];
    blocks.push({ at, length, first, end: i });
  }
  return blocks;
}

// The pieces' bytes in turn, as views into the block read for them; the
// next blocks are read while the caller works on this one.
export async function* readPieces(blob, pieces) {
  const blocks = blocksOf(pieces);
  const reads = [];
  let asked = 0;
  const askNext = () => {
    if (asked === blocks.length) return;
    const b = blocks[asked++];
    const read = readAt(blob, b.at, b.length);
    // A read ahead that fails is reported when its turn comes.
    read.catch(() => {});
    reads.push(read);
  };
  for (let k = 0; k < READ_AHEAD; ++k) askNext();
  for (const b of blocks) {
    const bytes = await reads.shift();
    // This block and the ones asked for: READ_AHEAD + 1 at most.
    askNext();
    for (let i = b.first; i < b.end; ++i) {
      const from = pieces[i][0] - b.at;
      yield bytes.subarray(from, from + pieces[i][1]);
    }
  }
}

// The pieces of `source` (an async iterator) put through `transform`
// (index, bytes) -> Promise, up to `depth` at a time, and handed on in
// order. Web Crypto copies what it is given, so a block is let go once its
// last piece has been handed over; memory holds the blocks read and at most
// `depth` results.
export async function* transformed(source, transform, depth = CRYPTO_DEPTH) {
  const inFlight = [];
  let started = 0;
  try {
    for (;;) {
      while (inFlight.length < depth) {
        const { value, done } = await source.next();
        if (done) break;
        const p = transform(started++, value);
        // A failure is reported when its turn comes, or not at all after an earlier one.
        p.catch(() => {});
        inFlight.push(p);
      }
      if (!inFlight.length) return;
      yield await inFlight.shift();
    }
  } finally {
    await source.return();
  }
}

// Runs `work`; on any failure aborts the sink and passes the failure on, on
// success closes it.
async function intoSink(sink, work) {
  try {
    await work();
  } catch (e) {
    try {
      await sink.abort();
    } catch {
      // The failure that stopped the work is the one to report.
    }
    throw e;
  }
  await sink.close();
}

// The classic phrase as the stub keys with it: what its box holds, at most
// 4095 bytes up to a NUL, without the line breaks at its end.
function classicPhrase(phraseBytes) {
  const phrase = phraseBytes.subarray(0, MAX_PHRASE_BYTES);
  const nul = phrase.indexOf(0);
  return trimLineBreaks(nul < 0 ? phrase : phrase.subarray(0, nul));
}

function classicChunks(d) {
  const pieces = [];
  for (let at = d.payloadAt, left = d.payloadLength; left > 0; ) {
    const L = Math.min(left, MAX_CHUNK);
    pieces.push([at, L]);
    at += L;
    left -= L;
  }
  return pieces;
}

async function unlockStrong(blob, info, phraseBytes, signal) {
  const d = details.get(info);
  const phrase = trimLineBreaks(phraseBytes);
  // No sealer keys a file with less: such a phrase is wrong without deriving anything.
  if (phrase.length < MIN_STRONG_PHRASE) throw new SealedError('wrong-phrase');
  const key = await deriveStrongKey(phrase, d.trailer.salt, d.trailer.iterations);
  throwIfCancelled(signal);
  if (!(await openMessage(key, checkNonce(), d.additionalData, d.check))) throw new SealedError('wrong-phrase');
  return { key };
}

// The classic format has no check of its own: the first chunk is it.
async function unlockClassic(blob, info, phraseBytes) {
  const phrase = classicPhrase(phraseBytes);
  if (phrase.length === 0) throw new SealedError('wrong-phrase');
  const [first] = classicChunks(details.get(info));
  if (first && !new ClassicEngine(phrase).decryptChunk(await readAt(blob, first[0], first[1])))
    throw new SealedError('wrong-phrase');
  return { phrase: phrase.slice() };
}

// Handles of files whose phrase has been verified, and what opening them needs.
const unlockedFiles = new WeakMap();

// Verifies the phrase without writing anything: the page asks where to save
// only after this has passed. -> {info}, to hand to openSealed as `unlocked`
// (which then derives no key again). Throws SealedError 'not-sealed',
// 'damaged', 'wrong-phrase' or 'cancelled'.
export async function unlockSealed(blob, phraseBytes, { signal } = {}) {
  throwIfCancelled(signal);
  const info = await inspectSealed(blob);
  const secret = info.format === 'strong'
    ? await unlockStrong(blob, info, phraseBytes, signal)
    : await unlockClassic(blob, info, phraseBytes);
  throwIfCancelled(signal);
  const unlocked = { info };
  unlockedFiles.set(unlocked, { blob, info, ...secret });
  return unlocked;
}

async function openStrong(blob, u, sink, onProgress, signal) {
  const d = details.get(u.info);
  const L = Number(d.trailer.plainLength);
  const count = pieceCount(L);
  const pieces = [];
  for (let i = 0, at = d.payloadAt; i < count; ++i) {
    const n = i === count - 1 ? L % PIECE_SIZE : PIECE_SIZE;
    pieces.push([at, n + TAG_SIZE]);
    at += n + TAG_SIZE;
  }
  const open = (i, sealed) => openMessage(u.key, pieceNonce(L, i), d.additionalData, sealed);
  let i = 0, done = 0;
  for await (const plain of transformed(readPieces(blob, pieces), open)) {
    throwIfCancelled(signal);
    if (!plain) throw new SealedError('damaged', `piece ${i + 1} of its content fails its check`);
    if (plain.length) await sink.write(plain);
    done += plain.length;
    onProgress?.(done, L);
    ++i;
  }
}

async function openClassic(blob, u, sink, onProgress, signal) {
  const d = details.get(u.info);
  // The key changes chunk after chunk: every pass starts from a fresh one.
  const engine = new ClassicEngine(u.phrase);
  const pieces = classicChunks(d);
  let i = 0;
  for await (const chunk of readPieces(blob, pieces)) {
    throwIfCancelled(signal);
    const piece = engine.decryptChunk(chunk);
    // Only the first chunk tells a wrong phrase; a later one that fails
    // means the file was changed after sealing.
    if (!piece) throw i === 0 ? new SealedError('wrong-phrase') : new SealedError('damaged', `piece ${i + 1} of its content fails its check`);
    await sink.write(piece);
    onProgress?.(pieces[i][0] + pieces[i][1] - d.payloadAt, d.payloadLength);
    ++i;
  }
}

// Verifies the phrase (or takes `unlocked` from unlockSealed for this blob),
// then writes the content piece by piece to `sink`. Throws SealedError
// 'not-sealed', 'damaged', 'wrong-phrase' or 'cancelled'; after any failure
// the sink is aborted, on success closed.
export async function openSealed(blob, phraseBytes, sink, { onProgress, signal, unlocked } = {}) {
  await intoSink(sink, async () => {
    if (unlocked && unlockedFiles.get(unlocked)?.blob !== blob) throw new TypeError('unlocked for another file');
    const u = unlockedFiles.get(unlocked ?? (await unlockSealed(blob, phraseBytes, { signal })));
    throwIfCancelled(signal);
    if (u.info.format === 'strong') await openStrong(blob, u, sink, onProgress, signal);
    else await openClassic(blob, u, sink, onProgress, signal);
  });
}

function checkSealRequest(r) {
  const inRange = (x, lo, hi) => Number.isInteger(x) && x >= lo && x <= hi;
  if (!inRange(r.iterations, MIN_ITERATIONS, MAX_ITERATIONS)) throw new RangeError('iterations out of range');
  if (r.name.length > MAX_TEXT_BYTES || r.hint.length > MAX_TEXT_BYTES) throw new RangeError('name or hint too long');
  if (!inRange(r.flags, 0, 0xffff)) throw new RangeError('flags out of range');
  if (trimLineBreaks(r.phrase).length < MIN_STRONG_PHRASE) throw new RangeError('phrase too short');
  if (r.salt.length !== SALT_SIZE) throw new RangeError('the salt is 16 bytes');
}

// Writes `program` (the stub, or nothing for a file opened elsewhere), then
// the content of `blob` sealed in the strong format, to `sink`. name, hint
// and phrase are code page 932 bytes; the times FILETIMEs.
export async function sealStrong(blob, {
  name, hint = new Uint8Array(0), phrase, flags = 0, iterations = STRONG_DEFAULT_ITERATIONS, creationTime,
  lastWriteTime, program = new Uint8Array(0), salt,
}, sink, { onProgress, signal } = {}) {
  await intoSink(sink, async () => {
    salt ??= globalThis.crypto.getRandomValues(new Uint8Array(SALT_SIZE));
    checkSealRequest({ name, hint, phrase, flags, iterations, salt });
    throwIfCancelled(signal);
    const L = blob.size;
    const trailer = storeStrongTrailer({
      salt, payloadLength: payloadLength(L), plainLength: L, iterations, nameLength: name.length,
      hintLength: hint.length, flags, creationTime: BigInt(creationTime), lastWriteTime: BigInt(lastWriteTime),
    });
    const additionalData = concat(name, hint, trailer);
    const key = await deriveStrongKey(trimLineBreaks(phrase), salt, iterations);
    const check = await sealMessage(key, checkNonce(), additionalData, new Uint8Array(0));
    throwIfCancelled(signal);
    if (program.length) await sink.write(program);
    const count = pieceCount(L);
    const pieces = [];
    for (let i = 0; i < count; ++i) pieces.push([i * PIECE_SIZE, i === count - 1 ? L % PIECE_SIZE : PIECE_SIZE]);
    const seal = (i, plain) => sealMessage(key, pieceNonce(L, i), additionalData, plain);
    let done = 0;
    for await (const sealed of transformed(readPieces(blob, pieces), seal)) {
      throwIfCancelled(signal);
      await sink.write(sealed);
      done += sealed.length - TAG_SIZE;
      onProgress?.(done, L);
    }
    await sink.write(concat(name, hint, check, trailer));
  });
}
