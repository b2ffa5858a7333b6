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
// character, as typed, that has none (a character outside the BMP included).
//
// The text is converted as typed. Only a sequence holding a character
// without a form, a base character and the combining marks after it, is
// composed: macOS hands file names decomposed (デ as テ + U+3099), which
// code page 932 has only composed. A character alone is never replaced by
// another, as NFC would replace Å U+212B and the compatibility ideograph
// 神 U+FA19 (45 characters with a form change so): files keyed with them
// must keep opening.
export function encodeCp932(text) {
  encodeTable ??= buildEncodeTable();
  const out = new Uint8Array(text.length * 2);
  let n = 0;
  for (let i = 0; i < text.length;) {
    let end = i + unitsAt(text, i);
    while (end < text.length && isMark(text.codePointAt(end))) end += unitsAt(text, end);
    const typed = text.slice(i, end);
    const missing = firstWithoutForm(typed);
    const stored = missing < 0 ? typed : composed(typed);
    if (stored === null) throw new Cp932Error(String.fromCodePoint(typed.codePointAt(missing)));
    for (let j = 0; j < stored.length; ++j) {
      const bytes = encodeTable[stored.charCodeAt(j)];
      if (bytes > 0xff) out[n++] = bytes >> 8;
      out[n++] = bytes & 0xff;
    }
    i = end;
  }
  return out.slice(0, n);
}

const MARK = /^\p{M}$/u;

function isMark(code) {
  return MARK.test(String.fromCodePoint(code));
}

function unitsAt(text, i) {
  return text.codePointAt(i) > 0xffff ? 2 : 1;
}

// The index of the first code unit without a form, -1 when all have one. A
// surrogate has none, so a character outside the BMP is found at its first
// unit.
function firstWithoutForm(text) {
  for (let i = 0; i < text.length; ++i) if (encodeTable[text.charCodeAt(i)] < 0) return i;
  return -1;
}

// The sequence composed, where its base stays itself and the result has a
// form throughout; null otherwise (a mark without a base included).
function composed(sequence) {
  const base = String.fromCodePoint(sequence.codePointAt(0));
  if (base.length === sequence.length || isMark(base.codePointAt(0)) || base.normalize('NFC') !== base) return null;
  const result = sequence.normalize('NFC');
  return firstWithoutForm(result) < 0 ? result : null;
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
