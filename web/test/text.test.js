// Texts as they reach a sealed file: the code page 932 converter and the
// phrase rules of the native sealer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { encodeCp932, decodeCp932, Cp932Error } from '../src/cp932.js';
import { checkSealPhrase, openPhraseBytes } from '../src/phrase.js';
import { HINT_PREFIX } from '../src/sealed.js';
import { hex } from './helpers.js';

test('encoded as Windows does, with the forms other input methods type', () => {
  const cases = [
    ['abc\\~', '6162635c7e'],
    ['報告書.txt', '95f18d908f912e747874'],
    ['表ソ', '955c835c'], // trail bytes 0x5C
    ['ｱﾝ', 'b1dd'],
    ['～∥－￠￡￢―', '81608161817c8191819281ca815c'],
    ['〜‖−¢£¬—', '81608161817c8191819281ca815c'],
    ['≒∵', '81e081e6'], // JIS X 0208's pair, not NEC's copy
    ['纊', 'fa5c'], // IBM's pair, not NEC's copy
    ['\ue000', 'f040'],
    ['', ''],
  ];
  for (const [text, bytes] of cases) assert.equal(hex(encodeCp932(text)), bytes, text);
});

test('characters without a form are refused by name', () => {
  const cases = ['\u0080', '\uf8f0', '\uf8f3', '¥', '‾', '😀', '\ud800', 'é', '\u00a0'];
  for (const c of cases) {
    assert.throws(() => encodeCp932(`ok ${c} ok`), (e) => e instanceof Cp932Error && e.character === c, c);
  }
});

// One list of cases for every converter (the native tools' and the Windows
// sealer's tests read it too).
const composedForms = JSON.parse(readFileSync(new URL('composed-forms.json', import.meta.url), 'utf8')).cases;

test('a base and its marks are composed only where the text has no form as typed', () => {
  for (const { why, typed, cp932, refused } of composedForms) {
    if (cp932 !== undefined) assert.equal(hex(encodeCp932(typed)), cp932, why);
    else assert.throws(() => encodeCp932(typed), (e) => e instanceof Cp932Error && e.character === refused, why);
  }
});

// NFC changes 45 characters that have a form; typed alone or in a text, each
// keeps the bytes it has.
test('no character with a form is stored as another', () => {
  for (let unit = 0; unit < 0x10000; ++unit) {
    const c = String.fromCharCode(unit);
    if (unit >= 0xd800 && unit <= 0xdfff) continue;
    let own;
    try {
      own = hex(encodeCp932(c));
    } catch {
      continue;
    }
    assert.equal(hex(encodeCp932(`a${c}.txt`)), `61${own}2e747874`, c);
  }
});

test('decoded for showing: what is no character comes out as U+FFFD', () => {
  const cases = [
    ['95f18d908f912e747874', '報告書.txt'],
    ['955c', '表'],
    ['8160', '～'],
    ['b1dd', 'ｱﾝ'],
    ['80a0fdff', '\ufffd\ufffd\ufffd\ufffd'],
    ['95', '\ufffd'], // a lead byte at the end
    ['817f2f', '\ufffd/'], // the trail byte of no character is never read alone
    ['85402f', '\ufffd/'],
    ['00', '\u0000'],
  ];
  for (const [bytes, text] of cases) assert.equal(decodeCp932(Buffer.from(bytes, 'hex')), text, bytes);
  assert.equal(decodeCp932(HINT_PREFIX), 'パスワード文のヒント：\r\n');
});

test('seal phrase rules', () => {
  const cases = [
    ['1234567', { ok: false, reason: 'short', length: 7, min: 8 }],
    ['12345678', '3132333435363738'],
    ['合言葉は', '8d878cbe977482cd'],
    ['1234567\r\n', { ok: false, reason: 'short', length: 7, min: 8 }],
    ['1234567\n\n', { ok: false, reason: 'short', length: 7, min: 8 }],
    ['12\n34567\n', '31320d0a3334353637'], // a textarea's LF is the Windows box's CR LF
    ['12\r\n34567', '31320d0a3334353637'],
    ['a'.repeat(4095), '61'.repeat(4095)],
    ['a'.repeat(4095) + '\r\n', '61'.repeat(4095)],
    ['a'.repeat(4096), { ok: false, reason: 'long', length: 4096, max: 4095 }],
    ['あ'.repeat(2048), { ok: false, reason: 'long', length: 4096, max: 4095 }],
    ['password\u0000', { ok: false, reason: 'nul' }],
    ['password¥', { ok: false, reason: 'no-cp932', character: '¥' }],
    ['\u30d1\u30b9\u30ef\u30fc\u30c8\u3099', '83708358838f815b8368'], // typed decomposed, keyed composed
    ['password e\u0301', { ok: false, reason: 'no-cp932', character: '\u0301' }],
  ];
  for (const [text, want] of cases) {
    const got = checkSealPhrase(text);
    if (typeof want === 'string') assert.deepEqual({ ok: got.ok, bytes: hex(got.bytes) }, { ok: true, bytes: want }, text.slice(0, 20));
    else assert.deepEqual(got, want, text.slice(0, 20));
  }
});

test('open phrase: any length, trailing line breaks removed, inner ones as CR LF', () => {
  const cases = [
    ['abc', '616263'],
    ['abc\n', '616263'],
    ['a\nb\r\n\r\n', '610d0a62'],
    ['', ''],
  ];
  for (const [text, bytes] of cases) assert.equal(hex(openPhraseBytes(text)), bytes, JSON.stringify(text));
  assert.throws(() => openPhraseBytes('¥'), Cp932Error);
  assert.equal(hex(openPhraseBytes('\u30c6\u3099\u30fc\u30bf\n')), '8366815b835e');
});
