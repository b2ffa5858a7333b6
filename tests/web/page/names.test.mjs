// The names the page saves under, against the native tools' rules: the stored
// name made safe as the native reader makes it, the sealed file named as the
// native sealer names it; and every name offered fitted to what browsers and
// Windows keep unchanged.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {MAX_NAME_BYTES, downloadName, safeStoredName, sealedFileName} from '../../../web/page/names.js';

const bytes = (...values) => Uint8Array.from(values.flatMap(v => (typeof v === 'string' ? [...Buffer.from(v, 'latin1')] : [v])));

test('a stored name keeps only its last part, and nothing unsafe', () => {
    // [stored bytes, saved bytes]
    const cases = [
        [bytes('report.txt'), bytes('report.txt')],
        [bytes('C:\\dir\\report.txt'), bytes('report.txt')],
        [bytes('../../etc/passwd'), bytes('passwd')],
        [bytes('C:report.txt'), bytes('report.txt')],
        [bytes('.'), bytes()],
        [bytes('dir/..'), bytes()],
        [bytes('...'), bytes('...')],
        // 表 is 95 5C: its second byte is no separator.
        [bytes(0x95, 0x5c, '.txt'), bytes(0x95, 0x5c, '.txt')],
        [bytes('a\\', 0x95, 0x5c), bytes(0x95, 0x5c)],
        // A lead byte at the very end stands alone, so a separator cannot hide behind it.
        [bytes('x', 0x95), bytes('x', 0x95)],
        // A lead byte takes the next byte whatever it is, as the native reader scans.
        [bytes('a', 0x95, '/b'), bytes('a', 0x95, '/b')],
        // The readers take the name as a C string.
        [bytes('good.txt', 0, '/evil'), bytes('good.txt')],
        [bytes('tab\there\x7f.txt'), bytes('tab_here_.txt')],
        // A control byte after a lead byte is no second byte: it is replaced too.
        [bytes('a', 0x95, 0x1b, '[31m', 0x95, 0x07), bytes('a', 0x95, '_[31m', 0x95, '_')],
    ];
    for (const [stored, saved] of cases)
        assert.deepEqual(safeStoredName(stored), saved, Buffer.from(stored).toString('latin1'));
});


const utf8Bytes = text => Buffer.byteLength(text, 'utf8');

// What every offered name must be, whatever it came from: within the limit,
// with nothing left to change (a browser that changed it would save the file
// under another name than the page reports), not a Windows device name.
function assertFits(name, context) {
    assert.ok(utf8Bytes(name) <= MAX_NAME_BYTES, `${context}: ${utf8Bytes(name)} bytes`);
    assert.equal(downloadName(name), name, `${context}: fitted again`);
    assert.doesNotMatch(name, /^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])\s*(\.|$)/i, context);
    assert.ok(name.isWellFormed(), context);
}

test('a download name is what the browser saves and what Windows takes', () => {
    const a = 'あ';  // three UTF-8 bytes
    const deco = 'テ\u3099';  // デ as macOS spells it: six bytes, one character
    // [name, offered]
    const cases = [
        ['report.txt', 'report.txt'],
        ['報告書 2024.xlsx', '報告書 2024.xlsx'],
        // Chromium saves b>.txt as b_.txt: the page says b_.txt itself.
        ['b>.txt', 'b_.txt'],
        ['a<b:c"d|e?f*g.txt', 'a_b_c_d_e_f_g.txt'],
        ['tab\there\x7f\x85.txt', 'tab_here__.txt'],
        ['zero\u200bwidth\u202e.txt', 'zero_width_.txt'],
        ['lone\ud800.txt', 'lone_.txt'],
        ['odd\ufdd0\uffff.txt', 'odd__.txt'],
        ['a~b.txt', 'a~b.txt'],
        // Firefox: "%" replaced, white space as one plain space (the
        // ideographic one kept), line separators dropped.
        ['pct%20.txt', 'pct_20.txt'],
        ['a\u2003b  c\u00a0\u00a0d.txt', 'a b c d.txt'],
        ['a\u3000\u3000b \u3000c.txt', 'a\u3000b c.txt'],
        ['line\u2028break.txt', 'line_break.txt'],
        // Firefox will not save a shortcut or launcher as one.
        ['link.lnk', 'link.lnk.download'],
        ['x.Desktop', 'x.Desktop.download'],
        ['x.url.txt', 'x.url.txt'],
        ['~start.txt~', '_start.txt_'],
        // Windows' device names, with any extension, in any case.
        ['CON', '_CON'],
        ['con.txt', '_con.txt'],
        ['Aux.c', '_Aux.c'],
        ['nul', '_nul'],
        ['COM1.tar.gz', '_COM1.tar.gz'],
        ['lpt9 .log', '_lpt9 .log'],
        ['COM0.txt', 'COM0.txt'],
        ['CONSOLE.txt', 'CONSOLE.txt'],
        ['con_x.txt', 'con_x.txt'],
        // Trailing dots and spaces go (Windows drops them); leading ones too
        // (browsers drop or replace them).
        ['notes.txt.', 'notes.txt'],
        ['notes.txt . ', 'notes.txt'],
        ['  .profile', 'profile'],
        ['end\u3000', 'end'],
        // 300 bytes: 80 characters of three bytes fit.
        [a.repeat(100), a.repeat(80)],
        [a.repeat(100) + '.txt', a.repeat(78) + '.txt'],
        // Cut between characters: a combining sequence or a surrogate pair stays whole.
        [deco.repeat(50) + '.txt', deco.repeat(39) + '.txt'],
        ['x' + '😀'.repeat(80) + '.txt', 'x' + '😀'.repeat(58) + '.txt'],
        ['é'.repeat(130), 'é'.repeat(120)],
        [`x${'e\u0301'.repeat(80)}.txt`, `x${'e\u0301'.repeat(78)}.txt`],
        // A long extension is a dot inside a sentence, cut with the rest.
        [`${'n'.repeat(200)}.${'e'.repeat(100)}`, `${'n'.repeat(200)}.${'e'.repeat(39)}`],
        [`${'n'.repeat(300)}.${'e'.repeat(31)}`, `${'n'.repeat(208)}.${'e'.repeat(31)}`],
        // A cut that ends on dots and spaces loses them.
        [`${'n'.repeat(237)} . ${'y'.repeat(40)}`, 'n'.repeat(237)],
        // Nothing left, or only what Chromium would call "download".
        ['', 'zub-file'],
        ['...', 'zub-file'],
        ['?', 'zub-file'],
        ['-_-', 'zub-file'],
        ['_.txt', '_.txt'],
    ];
    for (const [name, offered] of cases) {
        const context = JSON.stringify(name).slice(0, 60);
        assert.equal(downloadName(name), offered, context);
        assertFits(offered, context);
    }
});

test('a sealed file is named after its input as zubseal names it, never as the input', () => {
    // [input, with the program, written]
    const cases = [
        ['report.txt', true, 'report.EXE'],
        ['report.txt', false, 'report.zub'],
        ['tool.exe', true, 'tool(ZUB).EXE'],
        ['tool.ExE', true, 'tool(ZUB).EXE'],
        ['tool.exe', false, 'tool.zub'],
        ['notes.zub', false, 'notes(ZUB).zub'],
        ['Notes.ZUB', false, 'Notes(ZUB).zub'],
        ['notes.zub', true, 'notes.EXE'],
        ['notes.zub.txt', false, 'notes.zub.zub'],
        ['archive.tar.gz', true, 'archive.tar.EXE'],
        ['README', true, 'README.EXE'],
        ['name.', true, 'name.EXE'],
        ['a.exe.txt', true, 'a.exe.EXE'],
        ['a.txt.exe', true, 'a.txt(ZUB).EXE'],
        ['報告書.txt', true, '報告書.EXE'],
        ['not.exec', true, 'not.EXE'],
        ['.exe', true, '(ZUB).EXE'],
        // Then as a download name: nothing a browser changes, no device
        // name, no leading dot for a browser to drop.
        ['con.txt', true, '_con.EXE'],
        ['b>c.txt', false, 'b_c.zub'],
        ['.profile', true, 'zub-file.EXE'],
        ['two..dots.txt', true, 'two..dots.EXE'],
        // Cut in the stem: the marker stays, or the name would be the input's.
        [`${'x'.repeat(236)}.exe`, true, `${'x'.repeat(231)}(ZUB).EXE`],
        [`${'x'.repeat(236)}.zub`, false, `${'x'.repeat(231)}(ZUB).zub`],
        [`${'あ'.repeat(100)}.txt`, false, `${'あ'.repeat(78)}.zub`],
    ];
    for (const [input, withProgram, written] of cases) {
        const name = sealedFileName(input, withProgram);
        assert.equal(name, written, input);
        assert.notEqual(name.toLowerCase(), input.toLowerCase(), input);
        assertFits(name, input);
    }
});
