// Reading the conversions tests/win32/cp932/Cp932TableDump.cpp prints, and
// where our converters knowingly differ from them.

// Characters Windows keeps in code page 932 that the native tools refuse: a
// C1 control and private-use characters for single bytes no other system
// gives them to.
export const NO_FORM_UNITS = [0x0080, 0xf8f0, 0xf8f1, 0xf8f2, 0xf8f3];
// The single bytes of those characters, which therefore decode to nothing.
export const NO_CHARACTER_BYTES = [0x80, 0xa0, 0xfd, 0xfe, 0xff];
// What Mac and Linux input methods type for characters Windows has in
// another form: [typed, Windows' form], stored with the bytes of Windows' form.
export const INPUT_METHOD_FORMS = [
  [0x301c, 0xff5e], // WAVE DASH, FULLWIDTH TILDE
  [0x2016, 0x2225], // DOUBLE VERTICAL LINE, PARALLEL TO
  [0x2212, 0xff0d], // MINUS SIGN, FULLWIDTH HYPHEN-MINUS
  [0x00a2, 0xffe0], // CENT SIGN
  [0x00a3, 0xffe1], // POUND SIGN
  [0x00ac, 0xffe2], // NOT SIGN
  [0x2014, 0x2015], // EM DASH, HORIZONTAL BAR
];

// Lines "E uuuu bytes|-" and "D bytes uuuu|-" into maps; bytes as numbers
// (a pair as lead << 8 | trail).
export function parseDump(text) {
  const encode = new Map(), decodeSingle = new Map(), decodeDouble = new Map();
  let encodeLines = 0;
  for (const line of text.split('\n')) {
    if (line === '') continue;
    const m = /^([ED]) ([0-9a-f]+) ([0-9a-f]+|-)$/.exec(line);
    if (!m) throw new Error(`not a line of the dump: ${JSON.stringify(line)}`);
    const [, kind, key, value] = m;
    if (kind === 'E') {
      ++encodeLines;
      if (value !== '-') encode.set(parseInt(key, 16), parseInt(value, 16));
    } else if (value !== '-') {
      (key.length === 2 ? decodeSingle : decodeDouble).set(parseInt(key, 16), parseInt(value, 16));
    }
  }
  if (encodeLines !== 0x10000) throw new Error(`the dump holds ${encodeLines} code units, not 65536`);
  return { encode, decodeSingle, decodeDouble };
}
