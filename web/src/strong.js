// The strong format's layout and its use of Web Crypto: PBKDF2-HMAC-SHA256
// for the key, AES-256-GCM for the check and every piece, all bound to the
// name, the hint and the trailer as associated data.

export const STRONG_MAGIC = 0x3242555a; // the bytes "ZUB2"
export const STRONG_FORMAT_WORD = 0x0200;
export const STRONG_TRAILER_SIZE = 80;
export const SALT_SIZE = 16;
export const TAG_SIZE = 16;
export const CHECK_SIZE = TAG_SIZE;
export const PIECE_SIZE = 65536;
export const MIN_ITERATIONS = 100000;
export const MAX_ITERATIONS = 10000000;
export const STRONG_DEFAULT_ITERATIONS = 600000;
export const MAX_TEXT_BYTES = 65534;
export const MIN_STRONG_PHRASE = 8;

const NONCE_PIECE = 0;
const NONCE_FINAL_PIECE = 1;
const NONCE_CHECK = 2;

// check, hint, name, trailer: what lies after the payload besides the texts.
const FIXED_TAIL = STRONG_TRAILER_SIZE + CHECK_SIZE;

export function pieceCount(plainLength) {
  return Math.floor(plainLength / PIECE_SIZE) + 1;
}

export function payloadLength(plainLength) {
  return plainLength + TAG_SIZE * pieceCount(plainLength);
}

// The 80 bytes as fields; the 64-bit ones as BigInt, since a forged file
// may hold any value there.
export function parseStrongTrailer(bytes) {
  const v = new DataView(bytes.buffer, bytes.byteOffset, STRONG_TRAILER_SIZE);
  return {
    salt: bytes.slice(0, SALT_SIZE),
    payloadLength: v.getBigUint64(16, true),
    plainLength: v.getBigUint64(24, true),
    iterations: v.getUint32(32, true),
    nameLength: v.getUint32(36, true),
    hintLength: v.getUint32(40, true),
    flags: v.getUint16(44, true),
    formatWord: v.getUint16(46, true),
    magic: v.getUint32(48, true),
    reserved1: v.getUint32(52, true),
    creationTime: v.getBigUint64(56, true),
    lastWriteTime: v.getBigUint64(64, true),
    reserved2: v.getBigUint64(72, true),
  };
}

export function storeStrongTrailer(t) {
  const bytes = new Uint8Array(STRONG_TRAILER_SIZE);
  const v = new DataView(bytes.buffer);
  bytes.set(t.salt, 0);
  v.setBigUint64(16, BigInt(t.payloadLength), true);
  v.setBigUint64(24, BigInt(t.plainLength), true);
  v.setUint32(32, t.iterations, true);
  v.setUint32(36, t.nameLength, true);
  v.setUint32(40, t.hintLength, true);
  v.setUint16(44, t.flags, true);
  v.setUint16(46, STRONG_FORMAT_WORD, true);
  v.setUint32(48, STRONG_MAGIC, true);
  v.setBigUint64(56, BigInt(t.creationTime), true);
  v.setBigUint64(64, BigInt(t.lastWriteTime), true);
  return bytes;
}

// Whether the trailer describes a layout that fits a file of `fileSize`
// bytes, in the order that keeps every sum from wrapping: the lengths are
// compared with what the file holds before P - L is compared with the tags.
export function strongLayoutSound(t, fileSize) {
  const E = BigInt(fileSize);
  if (E < BigInt(STRONG_TRAILER_SIZE) || t.magic !== STRONG_MAGIC) return false;
  if (t.formatWord !== STRONG_FORMAT_WORD || t.reserved1 !== 0 || t.reserved2 !== 0n) return false;
  if (t.iterations < MIN_ITERATIONS || t.iterations > MAX_ITERATIONS) return false;
  if (t.nameLength > MAX_TEXT_BYTES || t.hintLength > MAX_TEXT_BYTES) return false;
  const tail = BigInt(FIXED_TAIL + t.nameLength + t.hintLength);
  if (E < tail) return false;
  const L = t.plainLength, P = t.payloadLength;
  if (L >= P || P > E - tail) return false;
  return P - L === BigInt(TAG_SIZE) * (L / BigInt(PIECE_SIZE) + 1n);
}

export function nonce(index, kind) {
  const n = new Uint8Array(12);
  new DataView(n.buffer).setBigUint64(0, BigInt(index), false);
  n[11] = kind;
  return n;
}

export function pieceNonce(plainLength, index) {
  return nonce(index, index === pieceCount(plainLength) - 1 ? NONCE_FINAL_PIECE : NONCE_PIECE);
}

export const checkNonce = () => nonce(0, NONCE_CHECK);

function subtle() {
  const s = globalThis.crypto?.subtle;
  // Browsers offer Web Crypto only in secure contexts (HTTPS, file://).
  if (!s) throw new Error('Web Crypto is not available here');
  return s;
}

export async function deriveKeyBytes(phraseBytes, salt, iterations) {
  const s = subtle();
  const base = await s.importKey('raw', phraseBytes, 'PBKDF2', false, ['deriveBits']);
  const bits = await s.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations }, base, 256);
  return new Uint8Array(bits);
}

export async function deriveStrongKey(phraseBytes, salt, iterations) {
  const raw = await deriveKeyBytes(phraseBytes, salt, iterations);
  try {
    return await subtle().importKey('raw', raw, 'AES-GCM', false, ['encrypt', 'decrypt']);
  } finally {
    raw.fill(0);
  }
}

export async function sealMessage(key, iv, additionalData, plain) {
  const out = await subtle().encrypt({ name: 'AES-GCM', iv, additionalData, tagLength: 128 }, key, plain);
  return new Uint8Array(out);
}

// The plaintext, or null when the tag does not match.
export async function openMessage(key, iv, additionalData, sealed) {
  try {
    const out = await subtle().decrypt({ name: 'AES-GCM', iv, additionalData, tagLength: 128 }, key, sealed);
    return new Uint8Array(out);
  } catch (e) {
    if (e?.name === 'OperationError') return null;
    throw e;
  }
}
