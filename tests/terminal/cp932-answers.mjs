// Writes the web page's code page 932 conversions (web/src/cp932.js) in the
// lines the Windows dump program prints (tests/win32/cp932/Cp932TableDump.cpp),
// for the native converters to be held to, entry by entry:
//   E uuuu bytes|-   every UTF-16 code unit: its bytes, or no form
//   D bytes uuuu|-   every single byte, and every lead byte with every byte
//                    after it: the character, or no character
//   node tests/terminal/cp932-answers.mjs OUTPUT.txt
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { encodeCp932, decodeCp932, isCp932LeadByte } from '../../web/src/cp932.js';

const output = process.argv[2];
if (!output) {
  process.stderr.write('usage: node tests/terminal/cp932-answers.mjs OUTPUT.txt\n');
  process.exit(2);
}

const hex = (n, width) => n.toString(16).padStart(width, '0');
const lines = [];

for (let unit = 0; unit <= 0xffff; ++unit) {
  let bytes;
  try {
    bytes = Buffer.from(encodeCp932(String.fromCharCode(unit))).toString('hex');
  } catch {
    bytes = '-';
  }
  lines.push(`E ${hex(unit, 4)} ${bytes}`);
}

function decoded(bytes) {
  const text = decodeCp932(Uint8Array.from(bytes));
  if (text.length !== 1) throw new Error(`${Buffer.from(bytes).toString('hex')} decode to ${text.length} code units`);
  return text === '\ufffd' ? '-' : hex(text.charCodeAt(0), 4);
}

for (let b = 0; b < 0x100; ++b) {
  lines.push(`D ${hex(b, 2)} ${decoded([b])}`);
  if (!isCp932LeadByte(b)) continue;
  for (let t = 0; t < 0x100; ++t) lines.push(`D ${hex(b, 2)}${hex(t, 2)} ${decoded([b, t])}`);
}

mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, lines.join('\n') + '\n');
