// The password phrase as the sealed files are keyed with it: code page 932
// bytes without the CR and LF at the end. The limits are the native
// sealer's, so the page never writes a file the stub cannot open.
import { encodeCp932, Cp932Error } from './cp932.js';
import { MIN_PHRASE_BYTES, MAX_PHRASE_BYTES, trimLineBreaks } from './phrase-bytes.js';

export { MIN_PHRASE_BYTES, MAX_PHRASE_BYTES, trimLineBreaks };

// A textarea gives line breaks as LF; the Windows boxes the phrase is typed
// into on the other side give CR LF. Breaks already CR LF stay as they are.
export function withCrLf(text) {
  return text.replace(/\r?\n/g, '\r\n');
}

// -> {ok: true, bytes} or {ok: false, reason, ...}: 'no-cp932' with the
// character, 'nul' (the stub's box cannot hold it), 'short' or 'long' with
// the byte length after the trailing line breaks are removed.
export function checkSealPhrase(text) {
  let bytes;
  try {
    bytes = encodeCp932(withCrLf(text));
  } catch (e) {
    if (e instanceof Cp932Error) return { ok: false, reason: 'no-cp932', character: e.character };
    throw e;
  }
  if (bytes.includes(0)) return { ok: false, reason: 'nul' };
  bytes = trimLineBreaks(bytes);
  if (bytes.length < MIN_PHRASE_BYTES) return { ok: false, reason: 'short', length: bytes.length, min: MIN_PHRASE_BYTES };
  if (bytes.length > MAX_PHRASE_BYTES) return { ok: false, reason: 'long', length: bytes.length, max: MAX_PHRASE_BYTES };
  return { ok: true, bytes };
}

// The bytes a file is opened with. Throws Cp932Error for a character
// without a form: no sealer could have keyed a file with it.
export function openPhraseBytes(text) {
  return trimLineBreaks(encodeCp932(withCrLf(text)));
}
