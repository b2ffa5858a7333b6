// The Worker's stand-in for a file it cannot read (source.js): the page reads
// each block for it. A stand-in must cut the same bytes Blob.slice would, and
// the format code must open and seal through it as through the file itself.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {blockArrived, readableSource} from '../../../web/page/source.js';
import {MIN_ITERATIONS, openSealed, sealStrong} from '../../../web/src/sealed.js';

// A File the Worker cannot read, and the page that reads it for the Worker.
function unreadable(blob) {
    const refused = () => Promise.reject(Object.assign(new Error('The I/O read operation failed.'), {name: 'NotReadableError'}));
    return {size: blob.size, slice: () => ({arrayBuffer: refused}), arrayBuffer: refused};
}

function pageReading(blob, asked = []) {
    return message => {
        asked.push([message.start, message.end]);
        blob.slice(message.start, message.end).arrayBuffer().then(buffer => blockArrived({request: message.request, buffer}));
    };
}

class Collected {
    constructor() {
        this.parts = [];
    }
    async write(bytes) {
        this.parts.push(bytes.slice());
    }
    async close() {}
    async abort() {}
    get bytes() {
        return Buffer.concat(this.parts);
    }
}

test('a file the Worker can read is read directly', async () => {
    const blob = new Blob([new Uint8Array(10)]);
    assert.equal(await readableSource(blob, 1, () => assert.fail('the page was asked')), blob);
});

test('the stand-in cuts what Blob.slice cuts', async () => {
    const data = Uint8Array.from({length: 100}, (_, i) => i);
    const blob = new Blob([data]);
    const source = await readableSource(unreadable(blob), 1, pageReading(blob));
    // [the slices taken in turn, as Blob.slice arguments]
    const cases = [
        [[10, 50]],
        [[10, 50], [5, -5]],
        [[-10]],
        [[60, 20]],
        [[90, 200], [-3, 8]],
        [[]],
    ];
    for (const slices of cases) {
        const expected = slices.reduce((b, args) => b.slice(...args), blob);
        const cut = slices.reduce((s, args) => s.slice(...args), source);
        assert.equal(cut.size, expected.size, JSON.stringify(slices));
        assert.deepEqual(new Uint8Array(await cut.arrayBuffer()), new Uint8Array(await expected.arrayBuffer()),
                         JSON.stringify(slices));
    }
});

test('a block the page cannot read fails the read', async () => {
    const source = await readableSource(unreadable(new Blob([new Uint8Array(4)])), 1,
                                        message => blockArrived({request: message.request, message: 'gone'}));
    await assert.rejects(source.slice(0, 4).arrayBuffer(), {name: 'NotReadableError', message: 'gone'});
});

test('sealing and opening through the page\'s reads give what the file gives', async () => {
    // Three blocks of reads and a piece across their edges.
    const content = new Uint8Array(20 * 1024 * 1024 + 12345);
    for (let i = 0; i < content.length; i += 65536)
        content.set(globalThis.crypto.getRandomValues(new Uint8Array(Math.min(65536, content.length - i))), i);
    const options = {
        name: Uint8Array.from(Buffer.from('a.txt')), phrase: Uint8Array.from(Buffer.from('correct horse battery')),
        iterations: MIN_ITERATIONS, creationTime: 0n, lastWriteTime: 0n, salt: new Uint8Array(16),
    };
    const plainBlob = new Blob([content]);
    const asked = [];
    const sealedThrough = new Collected();
    await sealStrong(await readableSource(unreadable(plainBlob), 1, pageReading(plainBlob, asked)), options,
                     sealedThrough);
    const sealedDirectly = new Collected();
    await sealStrong(plainBlob, options, sealedDirectly);
    assert.ok(sealedThrough.bytes.equals(sealedDirectly.bytes));
    // Read in blocks, never the file at once.
    assert.ok(asked.length >= 3 && asked.every(([start, end]) => end - start < content.length), JSON.stringify(asked));

    const sealedBlob = new Blob([sealedThrough.bytes]);
    const opened = new Collected();
    await openSealed(await readableSource(unreadable(sealedBlob), 2, pageReading(sealedBlob)), options.phrase, opened);
    assert.ok(opened.bytes.equals(Buffer.from(content)));
});
