// Holds the web page's code page 932 converter to Windows' own conversions:
// runs the dump program in the Wine session and compares every UTF-16 code
// unit, every single byte and every lead and trail byte pair, except where
// our converters differ on purpose (tests/web/cp932-dump.mjs lists those).
//   node tests/web/cp932-wine.mjs <wine-session.sh> <session-dir> <cp932_table_dump.exe>
import { execFileSync } from 'node:child_process';
import { encodeCp932, decodeCp932, isCp932LeadByte } from '../../web/src/cp932.js';
import { parseDump, NO_FORM_UNITS, NO_CHARACTER_BYTES, INPUT_METHOD_FORMS } from './cp932-dump.mjs';

const [sessionScript, sessionDir, program] = process.argv.slice(2);
const dump = parseDump(
  execFileSync(sessionScript, ['run', sessionDir, program], { encoding: 'latin1', maxBuffer: 64 << 20 }));

const faults = [];
const hex = (n, width) => n.toString(16).padStart(width, '0');
const ours = (unit) => {
  try {
    const b = encodeCp932(String.fromCharCode(unit));
    return b.length === 2 ? (b[0] << 8) | b[1] : b[0];
  } catch {
    return undefined;
  }
};
const shown = (bytes) => (bytes === undefined ? 'no form' : hex(bytes, 2));

for (let unit = 0; unit <= 0xffff; ++unit) {
  const form = INPUT_METHOD_FORMS.find(([typed]) => typed === unit);
  const want = NO_FORM_UNITS.includes(unit) ? undefined : dump.encode.get(form ? form[1] : unit);
  if (form && dump.encode.has(unit)) faults.push(`U+${hex(unit, 4)}: Windows has a form of its own, ${shown(dump.encode.get(unit))}`);
  if (ours(unit) !== want) faults.push(`U+${hex(unit, 4)}: ${shown(ours(unit))}, Windows ${shown(want)}`);
}

const decoded = (bytes) => {
  const text = decodeCp932(Uint8Array.from(bytes));
  return text.length === 1 && text !== '\ufffd' ? text.charCodeAt(0) : undefined;
};
for (let b = 0; b < 0x100; ++b) {
  if (isCp932LeadByte(b)) {
    for (let t = 0; t < 0x100; ++t) {
      const want = dump.decodeDouble.get((b << 8) | t);
      if (decoded([b, t]) !== want) faults.push(`${hex(b, 2)}${hex(t, 2)}: ${decoded([b, t])}, Windows ${want}`);
    }
  } else {
    const want = NO_CHARACTER_BYTES.includes(b) ? undefined : dump.decodeSingle.get(b);
    if (decoded([b]) !== want) faults.push(`${hex(b, 2)}: ${decoded([b])}, Windows ${want}`);
  }
}

if (faults.length) {
  console.error(`${faults.length} differences from Windows' code page 932:\n${faults.slice(0, 50).join('\n')}`);
  process.exit(1);
}
console.log("the table agrees with Windows' code page 932");
