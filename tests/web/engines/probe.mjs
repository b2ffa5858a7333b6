// What each engine offers the page, from disk and from the test HTTPS host:
// how a chosen file can be read (in the page, in a blob: Worker as the page
// hands it over, as a slice, as a Blob of its bytes), the save picker, the
// origin-private file system in the page and in a Worker, where downloads
// land (a long name too) and whether a beforeunload handler brings a dialog
// the driver sees. Prints a Markdown table; nothing is asserted.
//
//     ZUB_PAGE=build/web/zub.html node tests/web/engines/probe.mjs [chromium firefox webkit]
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {randomBytes} from 'node:crypto';
import {setTimeout as sleep} from 'node:timers/promises';

import {ENGINES, launch} from './driver.mjs';
import {TestHost} from './host.mjs';

const page = resolve(process.env.ZUB_PAGE || 'build/web/zub.html');
const engines = process.argv.slice(2).length ? process.argv.slice(2) : ENGINES;

// Runs in the page once a file is chosen in #file: every way of reading it.
async function readProbes() {
    const file = document.getElementById('file').files[0];
    const head = async blob => {
        const bytes = new Uint8Array(await blob.slice(0, 4).arrayBuffer());
        return `ok ${blob.size}:${Array.from(bytes, b => b.toString(16).padStart(2, '0')).join('')}`;
    };
    const attempt = async work => {
        try {
            return await work();
        } catch (error) {
            return `FAIL ${error && error.name}: ${error && error.message}`;
        }
    };
    const source = `
        self.onmessage = async event => {
            const {blob, how} = event.data;
            try {
                let text;
                if (how === 'buffer') {
                    const bytes = new Uint8Array(blob);
                    text = 'ok ' + bytes.length + ':' + Array.from(bytes.subarray(0, 4), b => b.toString(16).padStart(2, '0')).join('');
                } else if (how === 'fetch') {
                    const buffer = await (await fetch(blob)).arrayBuffer();
                    text = 'ok ' + buffer.byteLength;
                } else if (how === 'made') {
                    self.postMessage({text: 'made', blob: new Blob([new Uint8Array(1000)])});
                    return;
                } else if (how === 'own') {
                    const own = new Blob([new Uint8Array(1000)]);
                    const buffer = await own.arrayBuffer();
                    self.postMessage({text: 'ok ' + buffer.byteLength, blob: own});
                    return;
                } else if (how === 'sync') {
                    const bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob.slice(0, 4)));
                    text = 'ok ' + blob.size + ':' + Array.from(bytes, b => b.toString(16).padStart(2, '0')).join('');
                } else if (how === 'whole') {
                    const buffer = await blob.arrayBuffer();
                    text = 'ok ' + buffer.byteLength;
                } else if (how === 'stream') {
                    const reader = blob.stream().getReader();
                    let n = 0;
                    for (;;) { const {done, value} = await reader.read(); if (done) break; n += value.length; }
                    text = 'ok ' + n;
                } else {
                    const bytes = new Uint8Array(await blob.slice(0, 4).arrayBuffer());
                    text = 'ok ' + blob.size + ':' + Array.from(bytes, b => b.toString(16).padStart(2, '0')).join('');
                }
                self.postMessage(text);
            } catch (error) {
                self.postMessage('FAIL ' + (error && error.name) + ': ' + (error && error.message));
            }
        };`;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    const inWorker = (blob, how = 'slice') => new Promise(resolve => {
        const worker = new Worker(url);
        worker.onmessage = event => {
            worker.terminate();
            resolve(event.data);
        };
        worker.onerror = event => {
            event.preventDefault();
            worker.terminate();
            resolve(`FAIL worker error: ${event.message}`);
        };
        worker.postMessage({blob, how}, blob instanceof ArrayBuffer ? [blob] : []);
    });
    const bytes = await attempt(async () => new Uint8Array(await file.arrayBuffer()));
    return {
        'page: File.slice': await attempt(() => head(file)),
        'page: File.arrayBuffer': typeof bytes === 'string' ? bytes : `ok ${bytes.length}`,
        'page: File.stream': await attempt(async () => {
            const reader = file.stream().getReader();
            let n = 0;
            for (;;) {
                const {done, value} = await reader.read();
                if (done)
                    break;
                n += value.length;
            }
            return `ok ${n}`;
        }),
        'worker: File, slice': await inWorker(file),
        'worker: File, arrayBuffer': await inWorker(file, 'whole'),
        'worker: File, stream': await inWorker(file, 'stream'),
        'worker: File, FileReaderSync': await inWorker(file, 'sync'),
        'worker: page-made slice of the File': await inWorker(file.slice(0, file.size)),
        'worker: Blob of the bytes': typeof bytes === 'string' ? 'n/a' : await inWorker(new Blob([bytes])),
        'worker: File of the bytes': typeof bytes === 'string' ? 'n/a' : await inWorker(new File([bytes], file.name)),
        'worker: ArrayBuffer transferred': typeof bytes === 'string' ? 'n/a'
            : await inWorker(bytes.slice(0, 1 << 20).buffer, 'buffer'),
        'worker: fetch(blob: URL of the File)': await inWorker(URL.createObjectURL(file), 'fetch'),
        'page reads a Blob its Worker made': await inWorker(null, 'made').then(answer =>
            attempt(async () => `ok ${(await answer.blob.arrayBuffer()).byteLength}`)),
        'worker: reads a Blob it made': await inWorker(null, 'own').then(async answer => {
            if (typeof answer === 'string')
                return answer;
            const inPage = await attempt(async () => `ok ${(await answer.blob.arrayBuffer()).byteLength}`);
            return `${answer.text}; the page reading it: ${inPage}`;
        }),
    };
}

// Runs in the page: the save picker and the origin-private file system, in
// the page and in a blob: Worker.
async function storageProbes() {
    const result = {'showSaveFilePicker': typeof window.showSaveFilePicker};
    const attempt = async work => {
        try {
            return await work();
        } catch (error) {
            return `FAIL ${error && error.name}: ${error && error.message}`;
        }
    };
    result['page: getDirectory'] = await attempt(async () => {
        if (!navigator.storage || !navigator.storage.getDirectory)
            return 'absent';
        const root = await navigator.storage.getDirectory();
        const handle = await root.getFileHandle('probe', {create: true});
        let writable = typeof handle.createWritable === 'function' ? 'createWritable present' : 'createWritable absent';
        if (typeof handle.createWritable === 'function') {
            writable = await attempt(async () => {
                const stream = await handle.createWritable();
                await stream.write(new Uint8Array(5));
                await stream.close();
                return `createWritable ok (${(await handle.getFile()).size} bytes)`;
            });
        }
        await root.removeEntry('probe');
        return `ok; ${writable}; remove ${typeof handle.remove === 'function' ? 'present' : 'absent'}`;
    });
    const source = `
        self.onmessage = async () => {
            try {
                if (!navigator.storage || !navigator.storage.getDirectory) { self.postMessage('absent'); return; }
                const root = await navigator.storage.getDirectory();
                const handle = await root.getFileHandle('probe-worker', {create: true});
                let sync = 'createSyncAccessHandle absent';
                if (typeof handle.createSyncAccessHandle === 'function') {
                    try {
                        const access = await handle.createSyncAccessHandle();
                        access.write(new Uint8Array(7), {at: 0});
                        access.flush();
                        sync = 'createSyncAccessHandle ok (' + access.getSize() + ' bytes)';
                        access.close();
                    } catch (error) { sync = 'createSyncAccessHandle FAIL ' + error.name + ': ' + error.message; }
                }
                let writable = typeof handle.createWritable === 'function' ? 'createWritable present' : 'createWritable absent';
                if (typeof handle.createWritable === 'function') {
                    try {
                        const stream = await handle.createWritable();
                        await stream.write(new Uint8Array(3));
                        await stream.close();
                        writable = 'createWritable ok';
                    } catch (error) { writable = 'createWritable FAIL ' + error.name + ': ' + error.message; }
                }
                await root.removeEntry('probe-worker');
                self.postMessage('ok; ' + sync + '; ' + writable);
            } catch (error) {
                self.postMessage('FAIL ' + error.name + ': ' + error.message);
            }
        };`;
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    result['worker: getDirectory'] = await new Promise(resolve => {
        const worker = new Worker(url);
        worker.onmessage = event => {
            worker.terminate();
            resolve(event.data);
        };
        worker.onerror = event => {
            event.preventDefault();
            resolve(`FAIL worker error: ${event.message}`);
        };
        worker.postMessage(null);
    });
    result['storage.estimate quota'] = await attempt(async () => {
        const estimate = await navigator.storage.estimate();
        return `${Math.round(estimate.quota / 2 ** 20)} MiB`;
    });
    result['deviceMemory'] = String(navigator.deviceMemory);
    return result;
}

// Runs in the page: a download of a Blob under name, as the page offers one.
function downloadProbe(name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(['probe content\n'], {type: 'application/octet-stream'}));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
}

async function downloadLanded(browser, name) {
    await browser.evaluate(downloadProbe, name);
    for (let i = 0; i < 20; ++i) {
        await sleep(250);
        const names = browser.downloadNames();
        if (names.length && !names.some(n => /\.(crdownload|part|download)$/.test(n)))
            break;
    }
    const names = browser.downloadNames();
    if (!names.length)
        return 'nothing in the download folder';
    return names.map(n => n === name ? 'same name' : `${JSON.stringify(n)} (${Buffer.byteLength(n)} bytes)`).join(', ');
}

async function beforeUnloadProbe(browser, url, answer) {
    await browser.load(url);
    // A handler, and a real click first: browsers ask only on a page the
    // user has interacted with.
    await browser.evaluate(() => {
        window.addEventListener('beforeunload', event => {
            event.preventDefault();
            event.returnValue = '';
        });
    });
    await browser.click('seal-prefix');
    const {dialogs, left} = await browser.leave(answer);
    return `${dialogs.length ? `dialog ${dialogs.map(d => d.type).join(',')}` : 'no dialog seen'}; ${answer} -> ${left ? 'left' : 'stayed'}`;
}

async function main() {
    const work = mkdtempSync(join(tmpdir(), 'zub-probe-'));
    const sample = join(work, 'sample.bin');
    writeFileSync(sample, randomBytes(3 << 20));
    const host = await TestHost.start([page]);
    const rows = {};
    try {
        for (const engine of engines) {
            const browser = await launch(engine);
            try {
                for (const [origin, url] of [['file', pathToFileURL(page).href], ['https', host.url()]]) {
                    const column = `${engine} ${origin}`;
                    const record = (key, value) => ((rows[key] ??= {})[column] = value);
                    try {
                        await browser.load(url);
                        await browser.chooseFile('file', sample);
                        await sleep(300);
                        for (const [key, value] of Object.entries(await browser.evaluate(readProbes)))
                            record(key, value);
                        for (const [key, value] of Object.entries(await browser.evaluate(storageProbes)))
                            record(key, value);
                        await browser.load(url);
                        record('download lands', await downloadLanded(browser, 'probe.txt'));
                        await browser.load(url);
                        const long = `${'あ'.repeat(100)}.txt`;
                        record('download, 304-byte name', await downloadLanded(browser, long));
                        record('beforeunload, dismissed', await beforeUnloadProbe(browser, url, 'dismiss'));
                        record('beforeunload, accepted', await beforeUnloadProbe(browser, url, 'accept'));
                    } catch (error) {
                        record('probe failed', String(error.message || error).split('\n')[0]);
                    }
                }
            } finally {
                await browser.close();
            }
        }
    } finally {
        await host.close();
        rmSync(work, {recursive: true, force: true});
    }
    const columns = [...new Set(Object.values(rows).flatMap(Object.keys))];
    const cell = text => String(text ?? '').replaceAll('|', '\\|');
    console.log(`| | ${columns.join(' | ')} |`);
    console.log(`|---|${columns.map(() => '---').join('|')}|`);
    for (const [key, values] of Object.entries(rows))
        console.log(`| ${key} | ${columns.map(c => cell(values[c])).join(' | ')} |`);
}

await main();
