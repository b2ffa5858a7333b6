// The page's stages one at a time, in a Worker of the page, for
// bench/page-bench.py: the page's own reading, AES-GCM and key derivation
// (its modules, joined into a Worker script as the page's build joins them),
// and the browser writing a file in the page's write size. Each message
// {op, ...} is answered with {seconds} or {error}.
import { readPieces, transformed, openSealed, unlockSealed } from '../web/src/sealed.js';
import { PIECE_SIZE, TAG_SIZE, deriveStrongKey, pieceNonce, sealMessage, openMessage } from '../web/src/strong.js';

const RING = 8 * 1024 * 1024;
const AD = new Uint8Array(120);

function seconds(since) {
  return (performance.now() - since) / 1000;
}

// `size` bytes of content as the page's pieces, cut from one buffer of
// RING bytes used over and over: AES-GCM with nothing read.
async function* ringPieces(ring, pieceLength, count) {
  const perRing = Math.floor(ring.length / pieceLength);
  for (let i = 0; i < count; ++i) {
    const at = (i % perRing) * pieceLength;
    yield ring.subarray(at, at + pieceLength);
  }
}

async function aesKey() {
  const raw = crypto.getRandomValues(new Uint8Array(32));
  return crypto.subtle.importKey('raw', raw, 'AES-GCM', false, ['encrypt', 'decrypt']);
}

const ops = {
  // The input read as the sealer reads it: 64 KiB pieces cut from blocks.
  async read({ file }) {
    const pieces = [];
    for (let at = 0; at < file.size; at += PIECE_SIZE) pieces.push([at, Math.min(PIECE_SIZE, file.size - at)]);
    const start = performance.now();
    for await (const piece of readPieces(file, pieces)) void piece;
    return seconds(start);
  },

  // Every piece of `size` bytes of content sealed, in the page's depth of
  // calls; the plaintext comes from memory.
  async 'aes-seal'({ size }) {
    const key = await aesKey();
    const count = Math.ceil(size / PIECE_SIZE);
    const ring = crypto.getRandomValues(new Uint8Array(65536)).slice();
    const big = new Uint8Array(RING);
    for (let at = 0; at < RING; at += ring.length) big.set(ring, at);
    const seal = (i, plain) => sealMessage(key, pieceNonce(size, i), AD, plain);
    const start = performance.now();
    for await (const sealed of transformed(ringPieces(big, PIECE_SIZE, count), seal)) void sealed;
    return seconds(start);
  },

  // The same for opening: sealed pieces (made beforehand, untimed) opened
  // and checked.
  async 'aes-open'({ size }) {
    const key = await aesKey();
    const count = Math.ceil(size / PIECE_SIZE);
    const perRing = Math.floor(RING / (PIECE_SIZE + TAG_SIZE));
    const big = new Uint8Array(perRing * (PIECE_SIZE + TAG_SIZE));
    const plain = new Uint8Array(PIECE_SIZE);
    // Piece i is opened with the nonce of piece i % perRing, which is the one it was sealed with.
    const nonceOf = (i) => pieceNonce(size, i % perRing);
    for (let i = 0; i < perRing; ++i) big.set(await sealMessage(key, nonceOf(i), AD, plain), i * (PIECE_SIZE + TAG_SIZE));
    const open = (i, sealed) => openMessage(key, nonceOf(i), AD, sealed);
    const start = performance.now();
    for await (const opened of transformed(ringPieces(big, PIECE_SIZE + TAG_SIZE, count), open))
      if (!opened) throw new Error('a piece failed its check');
    return seconds(start);
  },

  // The browser writing `size` bytes into an origin-private file (the kind
  // the benchmark's picker hands out) in writes of `writeSize`, one waiting
  // at a time, as the page's file sink writes; nothing read or encrypted.
  async write({ size, writeSize }) {
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle('write-alone', { create: true });
    const batch = new Uint8Array(writeSize);
    const start = performance.now();
    const writable = await handle.createWritable();
    let writing = Promise.resolve();
    for (let at = 0; at < size; at += writeSize) {
      await writing;
      writing = writable.write(batch.subarray(0, Math.min(writeSize, size - at)));
    }
    await writing;
    await writable.close();
    const s = seconds(start);
    await root.removeEntry('write-alone');
    return s;
  },

  async kdf({ iterations }) {
    const phrase = new TextEncoder().encode('correct horse battery');
    const start = performance.now();
    await deriveStrongKey(phrase, new Uint8Array(16), iterations);
    return seconds(start);
  },

  // The page's verification pass: every piece of a sealed file opened and
  // checked, nothing kept; the key derivation (unlocking) is not timed.
  async verify({ file, phrase }) {
    const phraseBytes = new TextEncoder().encode(phrase);
    const unlocked = await unlockSealed(file, phraseBytes);
    const discard = { async write() {}, async close() {}, async abort() {} };
    const start = performance.now();
    await openSealed(file, phraseBytes, discard, { unlocked });
    return seconds(start);
  },
};

self.onmessage = async (event) => {
  try {
    postMessage({ seconds: await ops[event.data.op](event.data) });
  } catch (e) {
    postMessage({ error: String(e?.stack ?? e) });
  }
};
