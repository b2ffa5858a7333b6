// The classic format's own cipher: key schedule, permutation, chaining and
// key stream over chunks of framed pieces. Not a cryptographic primitive;
// docs/format.md describes every step.

export const TRAILER_MAGIC = 0x1a3f19f2;
export const TRAILER_SIZE = 32;
export const FORMAT_WORD = 0x0100;
export const MAX_PIECE = 65536;
export const MAX_CHUNK = 65544;
export const MIN_CHUNK = 16;
export const CHUNK_HEADER = 8;
// The stub moves through its file by signed 32-bit distances from the end.
export const MAX_SEALED_TAIL = 0x7fffffff;

const KEY_WORDS = 4096;
const LCG_MULTIPLIER = 0x6c078965;
const SCHEDULE_ADD = 0xa4d68fa8;
const CHAIN_ADD = 0x7b8e78c9;
const UNCHAIN_ADD = 0x84718737;
const STREAM_ADD = 0x41ca007a;

// Words are little-endian in the file; the typed arrays below read them in
// the host's order, which is little-endian wherever a browser runs.
if (new Uint8Array(new Uint32Array([1]).buffer)[0] !== 1) throw new Error('a little-endian host is needed');

const rotl1 = (x) => ((x << 1) | (x >>> 31)) >>> 0;
const rotr1 = (x) => ((x >>> 1) | (x << 31)) >>> 0;

export function framedLength(n) {
  return 8 * Math.floor((n + 15) / 8);
}

// r = rotl(r XOR w, 1) over `count` words from word `first`.
export function chunkChecksum(words, first, count) {
  let r = 0;
  for (let i = 0; i < count; ++i) r = rotl1((r ^ words[first + i]) >>> 0);
  return r;
}

// The key table and states for one file, fresh for every attempt: the
// transform changes them chunk after chunk.
export class ClassicEngine {
  constructor(phraseBytes) {
    const n = phraseBytes.length;
    if (n === 0) throw new RangeError('an empty phrase cannot be keyed');
    const bytes = new Uint8Array(KEY_WORDS * 4);
    for (let j = 0; j < bytes.length; ++j) bytes[j] = phraseBytes[n - 1 - (j % n)];
    const K = new Uint32Array(bytes.buffer);
    let s = (Math.imul(K[KEY_WORDS - 1], LCG_MULTIPLIER) + 1) >>> 0;
    for (let i = 0; i < KEY_WORDS; ++i) {
      K[i] = (K[i] ^ s) >>> 0;
      s = (rotl1(K[i]) + SCHEDULE_ADD) >>> 0;
    }
    this.K = K;
    this.K32 = new Int32Array(K.buffer);
    this.shuffleState = s;
    this.permutation = new Int32Array(MAX_CHUNK);
    this.permutationLength = 0;
    // Decrypting works in these, one chunk at a time: a chunk is 64 KiB and
    // a file thousands of them, so nothing is allocated per chunk.
    this.cipherWords = new Int32Array(MAX_CHUNK / 4);
    this.cipherBytes = new Uint8Array(this.cipherWords.buffer);
    this.framedWords = new Int32Array(MAX_CHUNK / 4);
    this.framedBytes = new Uint8Array(this.framedWords.buffer);
  }

  // Kept from chunk to chunk while the length stays; a new length draws a
  // new one from the shuffle state.
  buildPermutation(L) {
    if (L === this.permutationLength) return;
    const p = this.permutation;
    for (let i = 0; i < L; ++i) p[i] = i;
    let s = this.shuffleState;
    for (let i = 0; i < L; ++i) {
      s = (Math.imul(s, LCG_MULTIPLIER) + 1) >>> 0;
      const j = s % L;
      const t = p[i];
      p[i] = p[j];
      p[j] = t;
    }
    this.shuffleState = s;
    this.permutationLength = L;
  }

  // Frames `piece` (1 to 65536 bytes) with `pad` (L - 8 - n bytes) and
  // returns the encrypted chunk.
  encryptPiece(piece, pad) {
    const n = piece.length;
    const L = framedLength(n);
    if (n < 1 || n > MAX_PIECE || pad.length !== L - CHUNK_HEADER - n) throw new RangeError('bad piece or pad length');
    const framed = new Uint8Array(L);
    framed.set(piece, CHUNK_HEADER);
    framed.set(pad, CHUNK_HEADER + n);
    const fw = new Uint32Array(framed.buffer);
    fw[0] = n;
    fw[1] = chunkChecksum(fw, 2, L / 4 - 2);
    const seed = this.K[0];
    this.buildPermutation(L);
    const c = new Uint8Array(L);
    const p = this.permutation;
    for (let i = 0; i < L; ++i) c[p[i]] = framed[i];
    const cw = new Uint32Array(c.buffer);
    const K = this.K;
    let prev = seed;
    for (let i = 0, k = 0; i < cw.length; ++i, k = (k + 1) & (KEY_WORDS - 1)) {
      const y = (rotr1((cw[i] ^ prev) >>> 0) + CHAIN_ADD) >>> 0;
      prev = y;
      cw[i] = y ^ K[k];
      K[k] = (K[k] + y + STREAM_ADD) >>> 0;
    }
    return c;
  }

  // The piece inside an encrypted chunk, or null when the chunk fails its
  // check. The chunk's bytes are left as they were; the piece is a view into
  // the engine's own buffer, valid until the next call.
  //
  // This is the classic reader's whole cost, a few hundred million steps for
  // a large file, so it keeps to 32-bit integer arithmetic (| 0, Int32Array)
  // and undoes the permutation a word at a time, checksumming each word as
  // it is put together.
  decryptChunk(chunk) {
    const L = chunk.length;
    if (L < MIN_CHUNK || L > MAX_CHUNK || L % 8 !== 0) return null;
    const words = L >>> 2;
    const c = this.cipherWords;
    const cb = this.cipherBytes;
    cb.set(chunk);
    const K = this.K32;
    let prev = K[0];
    for (let i = 0; i < words; ++i) {
      const k = i & (KEY_WORDS - 1);
      const y = c[i] ^ K[k];
      K[k] = (K[k] + y + STREAM_ADD) | 0;
      const z = (y + UNCHAIN_ADD) | 0;
      c[i] = ((z << 1) | (z >>> 31)) ^ prev;
      prev = y;
    }
    this.buildPermutation(L);
    const p = this.permutation;
    const f = this.framedWords;
    let r = 0;
    for (let w = 0, i = 0; w < words; ++w, i += 4) {
      const x = cb[p[i]] | (cb[p[i + 1]] << 8) | (cb[p[i + 2]] << 16) | (cb[p[i + 3]] << 24);
      f[w] = x;
      if (w >= 2) {
        const t = r ^ x;
        r = (t << 1) | (t >>> 31);
      }
    }
    if (r !== f[1]) return null;
    const n = f[0] >>> 0;
    // A forged header that passes its checksum may still claim more bytes
    // than the chunk holds.
    if (n === 0 || n > L - CHUNK_HEADER) return null;
    return this.framedBytes.subarray(CHUNK_HEADER, CHUNK_HEADER + n);
  }
}

// Reveals a scrambled name or hint block: the last byte is the key.
export function revealBlock(block) {
  if (block.length === 0) return new Uint8Array(0);
  const k = block[block.length - 1];
  return block.slice(0, block.length - 1).map((b) => b ^ k);
}
