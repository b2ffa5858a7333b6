// What the format tests share: the reference vectors, and sinks that keep
// what they are given.
import { readFileSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';
import { webcrypto } from 'node:crypto';

// Node before 19 offers Web Crypto only as a module, not as a global.
globalThis.crypto ??= webcrypto;

export const vectorDir = fileURLToPath(new URL('../../tests/vectors/', import.meta.url));

export const hex = (bytes) => Buffer.from(bytes).toString('hex');
export const fromHex = (text) => new Uint8Array(Buffer.from(text ?? '', 'hex'));
export const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Numbers past 2^53 (the FILETIMEs) are kept as strings, for BigInt():
// JSON.parse would round them.
export function vectorJson(name) {
  const text = readFileSync(vectorDir + name, 'utf8');
  return JSON.parse(text.replace(/:\s*(\d{16,})\b/g, ': "$1"'));
}

export function vectorBlob(name) {
  return new Blob([readFileSync(vectorDir + name)]);
}

// Collects what is written and how the writing ended.
export class MemorySink {
  constructor() {
    this.parts = [];
    this.state = 'open';
  }
  async write(bytes) {
    if (this.state !== 'open') throw new Error(`write after ${this.state}`);
    this.parts.push(new Uint8Array(bytes));
  }
  async close() {
    this.state = 'closed';
  }
  async abort() {
    this.state = 'aborted';
  }
  get bytes() {
    return new Uint8Array(Buffer.concat(this.parts));
  }
}

// The SealedError kind a promise ends with, or 'success'.
export async function outcome(promise) {
  try {
    await promise;
    return 'success';
  } catch (e) {
    if (e?.name !== 'SealedError') throw e;
    return e.kind;
  }
}

// Where two byte strings first differ, -1 when they are equal: a short
// message where the whole files would not be.
export function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
}
