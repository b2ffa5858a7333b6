// The names the page saves under: the stored name made safe as the native
// reader makes it, and the sealed file's name made as the native sealer makes
// it, so a file gets the same name whichever program handled it; then both
// fitted to what every browser and file system keeps as it is, so the name
// the page reports is the name the file gets.

const separators = new Set([0x5c, 0x2f, 0x3a]);  // \ / :

function isLeadByte(byte) {
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

function isControl(byte) {
    return byte < 0x20 || byte === 0x7f;
}

// Stored name bytes -> the bytes to save under: cut at a NUL (the readers
// take the name as a C string), only the part after the last separator
// (scanned character by character: 表 ends in 0x5C), nothing for "." and
// "..", and control bytes, which a forged file may carry, as "_".
export function safeStoredName(bytes) {
    const end = bytes.indexOf(0);
    const name = end < 0 ? bytes : bytes.subarray(0, end);
    let start = 0;
    for (let i = 0; i < name.length; ++i) {
        if (isLeadByte(name[i]) && i + 1 < name.length)
            ++i;
        else if (separators.has(name[i]))
            start = i + 1;
    }
    const last = Uint8Array.from(name.subarray(start));
    if (last.length <= 2 && last.every(byte => byte === 0x2e))
        return new Uint8Array(0);
    // A control byte is never the second byte of a character: after a lead
    // byte too it is replaced, as every native reader and the stub do.
    for (let i = 0; i < last.length; ++i) {
        if (isControl(last[i]))
            last[i] = 0x5f;
        else if (isLeadByte(last[i]) && i + 1 < last.length && !isControl(last[i + 1]))
            ++i;
    }
    return last;
}

// A download or picker name is at most this many UTF-8 bytes: file systems
// take 255, and Chromium refuses the whole download (saying nothing) when
// its ".crdownload" partial name would not fit beside the name.
export const MAX_NAME_BYTES = 240;

// An extension up to this long is kept whole when a name is cut: it is what
// picks the program that opens the file. A longer "extension" is a dot inside
// a sentence, cut with the rest.
const MAX_KEPT_EXTENSION_BYTES = 32;

// Given when nothing of a name is left: an empty or "..." stored name.
const FALLBACK_NAME = 'zub-file';

// What browsers replace with "_" in a download's name: the characters
// Windows refuses in names, control and format characters (C0, C1, bidi
// marks, zero-width space and joiners, BOM), lone surrogates, noncharacters
// (Chromium); "%" and the line and paragraph separators (Firefox, which
// replaces the one and drops the others). Replaced here first, so the
// browser has nothing to change.
const refused = /[<>:"/\\|?*%\p{Cc}\p{Cf}\p{Cs}\p{Zl}\p{Zp}\p{Noncharacter_Code_Point}]/gu;

// Firefox saves white space other than the ideographic one as a plain
// space, and a run of it as its first character.
const otherSpace = /[^\S \u3000]/gu;
const spaceRun = /(\s)\s+/gu;

// Extensions Firefox adds ".download" to, so the file cannot be opened as a
// shortcut or a launcher by a click: added here, so the page names it.
const launcher = /\.(?:desktop|lnk|local|scf|url)$/i;

function cleaned(text) {
    return text.replace(refused, '_').replace(otherSpace, ' ').replace(spaceRun, '$1');
}

// Leading and trailing dots and white space: Windows drops trailing ones,
// browsers drop or replace them at either end.
const loseAtEnds = /^[\s.]+|[\s.]+$/gu;

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices on Windows, with any
// extension and in any case ("con.txt", "Aux.c"), also with spaces before
// the dot.
const reservedOnWindows = /^(?:CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])\s*(?:\.|$)/i;

// Characters as a reader sees them: a base and the combining marks after it
// (テ and U+3099, a letter and its accents, an ideograph and its variation
// selector) stay together, as does a surrogate pair.
const characters = /\P{M}\p{M}*|\p{M}+/gsu;

const encoder = new TextEncoder();
const bytesOf = text => encoder.encode(text).length;

// The longest start of `text` of at most `limit` UTF-8 bytes that ends
// between characters.
function cutTo(text, limit) {
    let kept = '';
    let size = 0;
    for (const [character] of text.matchAll(characters)) {
        size += bytesOf(character);
        if (size > limit)
            break;
        kept += character;
    }
    return kept;
}

// The ends of a name as browsers keep them: no dots or white space, and a
// "~" (which Chromium replaces at either end) already as "_".
function tidyEnds(name) {
    return name.replace(loseAtEnds, '').replace(/^~|~$/g, '_');
}

// `stem` made safe and followed by `ending` (safe already, and kept whole),
// cut to MAX_NAME_BYTES between characters. The stem's end is the name's end
// only when there is no ending.
function fitted(stem, ending) {
    let safe = cleaned(stem);
    safe = ending ? safe.replace(/^[\s.]+/u, '').replace(/^~/, '_') : tidyEnds(safe);
    if (!safe && ending.startsWith('.'))
        safe = FALLBACK_NAME;  // ".EXE" would lose its leading dot in a browser
    if (reservedOnWindows.test(safe + ending))
        safe = '_' + safe;
    if (bytesOf(safe + ending) > MAX_NAME_BYTES) {
        safe = cutTo(safe, MAX_NAME_BYTES - bytesOf(ending));
        if (!ending)
            safe = tidyEnds(safe);
    }
    return safe + ending;
}

// The name a result is offered under, as a download or to the save picker:
// at most MAX_NAME_BYTES, its extension kept; nothing a browser would change
// (so the page names the file exactly as it is saved) and nothing Windows
// refuses; a shortcut or launcher gets ".download", as Firefox gives it. A
// name of nothing but "_" and "-" Chromium saves as "download": it, like an
// empty one, becomes "zub-file". Fitting a fitted name changes nothing.
export function downloadName(name) {
    let safe = tidyEnds(cleaned(name));
    if (launcher.test(safe))
        safe += '.download';
    const dot = safe.lastIndexOf('.');
    const extension = dot > 0 ? safe.slice(dot) : '';
    const result = extension && bytesOf(extension) <= MAX_KEPT_EXTENSION_BYTES
        ? fitted(safe.slice(0, dot), extension)
        : fitted(safe, '');
    return /^[-_]*$/.test(result) ? FALLBACK_NAME : result;
}

// report.txt -> report.EXE; tool.exe -> tool(ZUB).EXE; without the program
// part, report.txt -> report.zub and notes.zub -> notes(ZUB).zub: the
// extension from the last dot replaced, and the marker added where the
// input already has the output's extension, so the result is never the
// input itself (zubseal's rule). The stem is then fitted as a download name
// is, with the ending kept whole: cutting into "(ZUB)" would give back the
// input's own name.
export function sealedFileName(inputName, withProgram) {
    const extension = withProgram ? '.EXE' : '.zub';
    const dot = inputName.lastIndexOf('.');
    const stem = dot < 0 ? inputName : inputName.slice(0, dot);
    const sameExtension = dot >= 0 && inputName.slice(dot).toLowerCase() === extension.toLowerCase();
    return fitted(stem, (sameExtension ? '(ZUB)' : '') + extension);
}
