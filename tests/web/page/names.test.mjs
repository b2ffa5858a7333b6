// The names the page saves under, against the native tools' rules: the stored
// name made safe as the native reader makes it, the sealed file named as the
// native sealer names it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {safeStoredName, sealedFileName} from '../../../web/page/names.js';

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

test('a sealed file is named after its input', () => {
    // [input, with the program, written]
    const cases = [
        ['report.txt', true, 'report.EXE'],
        ['report.txt', false, 'report.zub'],
        ['tool.exe', true, 'tool(ZUB).EXE'],
        ['tool.ExE', true, 'tool(ZUB).EXE'],
        ['tool.exe', false, 'tool.zub'],
        ['archive.tar.gz', true, 'archive.tar.EXE'],
        ['README', true, 'README.EXE'],
        ['報告書.txt', true, '報告書.EXE'],
        ['not.exec', true, 'not.EXE'],
    ];
    for (const [input, withProgram, written] of cases)
        assert.equal(sealedFileName(input, withProgram), written, input);
});
