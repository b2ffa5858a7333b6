// Texts stored in sealed files (names, hints, phrases) are code page 932
// bytes, converted with the same table as the native tools: Windows' own
// without best fit, so nothing is ever stored as a look-alike, plus the
// forms Mac and Linux input methods type for a few characters.
import {
  SINGLE_BYTES, TRAIL_FIRST, DOUBLE_BYTE_ROWS, LEAD_PRIORITY, ENCODE_OVERRIDES, INPUT_METHOD_FORMS,
} from './cp932-table.js';

const NO_CHARACTER = 0xfffd;

export class Cp932Error extends Error {
  constructor(character) {
    super(`the character ${character} (U+${character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}) has no code page 932 form`);
    this.name = 'Cp932Error';
    this.character = character;
  }
}

export function isCp932LeadByte(b) {
  return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}

// Per UTF-16 code unit its bytes (a pair as lead << 8 | trail), -1 for none.
// Built on first use: the page that only opens a file may never need it.
let encodeTable = null;

function buildEncodeTable() {
  const table = new Int32Array(0x10000).fill(-1);
  for (let b = 0; b < 0x100; ++b) {
    const unit = SINGLE_BYTES.charCodeAt(b);
    if (unit !== NO_CHARACTER && table[unit] < 0) table[unit] = b;
  }
  for (const lead of LEAD_PRIORITY) {
    const row = DOUBLE_BYTE_ROWS[lead];
    if (!row) continue;
    for (let i = 0; i < row.length; ++i) {
      const unit = row.charCodeAt(i);
      if (unit !== NO_CHARACTER && table[unit] < 0) table[unit] = (lead << 8) | (TRAIL_FIRST + i);
    }
  }
  for (const [unit, bytes] of ENCODE_OVERRIDES) table[unit] = bytes;
  for (const [typed, windows] of INPUT_METHOD_FORMS) table[typed] = table[windows];
  return table;
}

// The text's code page 932 bytes; throws Cp932Error naming the first
// character that has none (a character outside the BMP included).
export function encodeCp932(text) {
  encodeTable ??= buildEncodeTable();
  const out = new Uint8Array(text.length * 2);
  let n = 0;
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    const bytes = encodeTable[unit];
    if (bytes < 0) throw new Cp932Error(String.fromCodePoint(text.codePointAt(i)));
    if (bytes > 0xff) out[n++] = bytes >> 8;
    out[n++] = bytes & 0xff;
  }
  return out.slice(0, n);
}

// The bytes as text for showing. Never fails: bytes that are no character
// (a damaged or forged file) come out as U+FFFD, a lead byte taking its
// trail byte along, as the native tools read names.
export function decodeCp932(bytes) {
  let out = '';
  for (let i = 0; i < bytes.length; ++i) {
    const b = bytes[i];
    if (isCp932LeadByte(b) && i + 1 < bytes.length) {
      const row = DOUBLE_BYTE_ROWS[b];
      const t = bytes[++i] - TRAIL_FIRST;
      out += row && t >= 0 && t < row.length ? row[t] : '\ufffd';
    } else {
      out += SINGLE_BYTES[b];
    }
  }
  return out;
}
