// The names the page saves under: the stored name made safe as the native
// reader makes it, and the sealed file's name made as the native sealer makes
// it, so a file gets the same name whichever program handled it.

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

// report.txt -> report.EXE; tool.exe -> tool(ZUB).EXE; without the program
// part, report.txt -> report.zub. The stem ends at the last dot.
export function sealedFileName(inputName, withProgram) {
    const dot = inputName.lastIndexOf('.');
    const stem = dot < 0 ? inputName : inputName.slice(0, dot);
    if (!withProgram)
        return stem + '.zub';
    return stem + (dot >= 0 && /^\.exe$/i.test(inputName.slice(dot)) ? '(ZUB).EXE' : '.EXE');
}
