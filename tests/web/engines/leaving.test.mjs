// What leaving the page for good (the question before leaving answered
// "leave"; in WebKit, whose driver never sees the question, the window
// closed) leaves behind, in each engine (ZUB_ENGINE) from disk and from the
// test HTTPS host, opening a 256 MiB file:
// - left while the result is still being written: no download ever starts,
//   and a spool file the page was writing is gone after the page's next load;
// - left the moment the download was handed over: the browser may drop the
//   download (Chromium, before its first bytes) or finish it (Firefox,
//   WebKit, Chromium once started), but what ends up under the real name is
//   never a file that looks complete and holds other bytes.
//
//     ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_ENGINE=firefox \
//         node --test tests/web/engines/leaving.test.mjs
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {execFileSync} from 'node:child_process';
import {randomBytes} from 'node:crypto';
import {existsSync, mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {setTimeout as sleep} from 'node:timers/promises';

import {ENGINES, launch} from './driver.mjs';
import {TestHost} from './host.mjs';
import {closeInTurn} from './fixtures.mjs';

const PAGE = resolve(process.env.ZUB_PAGE);
const BIN = process.env.ZUB_BIN;
const engines = process.env.ZUB_ENGINE ? process.env.ZUB_ENGINE.split(',') : ENGINES;
const SIZE = 256 * 2 ** 20;
const PHRASE = 'correct horse battery';
const PARTIAL = /\.(crdownload|part|download)$/;

// Without the picker (which headless Chromium cannot show) the page
// downloads, through its spool where the origin has one.
const NO_PICKER = `
delete Window.prototype.showSaveFilePicker;
delete window.showSaveFilePicker;`;

// The spool files the page's origin holds: [name, bytes] pairs, or null where
// the origin has no private file system.
function spoolFiles(browser) {
    return browser.evaluate(async () => {
        try {
            const root = await navigator.storage.getDirectory();
            const folder = await root.getDirectoryHandle('zub-spool', {create: true});
            const files = [];
            for await (const [name, handle] of folder.entries())
                files.push([name, (await handle.getFile()).size]);
            return files;
        } catch {
            return null;
        }
    });
}

for (const engine of engines) {
    describe(engine, () => {
        let browser, host, folder, source, sealed;

        before(async () => {
            folder = mkdtempSync(join(tmpdir(), 'zub-leaving-'));
            const phraseFile = join(folder, 'phrase.txt');
            writeFileSync(phraseFile, PHRASE);
            source = join(folder, 'large.bin');
            // Each MiB marked with its offset: bytes from the wrong place differ.
            const block = randomBytes(1 << 20);
            writeFileSync(source, Buffer.concat(Array.from({length: SIZE >> 20}, (_, i) => {
                const marked = Buffer.from(block);
                marked.writeUInt32LE(i, 0);
                return marked;
            })));
            sealed = join(folder, 'large.EXE');
            execFileSync(`${BIN}/zubseal`, ['--password-file', phraseFile, '-y', '-q', '-o', sealed, source]);
            host = await TestHost.start([PAGE]);
            browser = await launch(engine);
            if (browser.beforePage)
                await browser.beforePage(NO_PICKER);
        });

        after(() => closeInTurn(() => browser?.close(), () => host?.close(),
                                () => folder && rmSync(folder, {recursive: true, force: true})));

        // Leaves for good, as a user who answers "leave" would.
        async function leaveForGood() {
            if (engine === 'webkit') {
                await browser.closeTab();
                return;
            }
            const {dialogs, left} = await browser.leave('accept');
            assert.deepEqual(dialogs.map(d => d.type), ['beforeunload']);
            assert.ok(left, 'the page stayed');
        }

        // Waits until the download folder has settled: nothing partial, and
        // the same names and sizes for two seconds. -> names
        async function settledDownloads() {
            const end = Date.now() + 60000;
            let last = null;
            let since = Date.now();
            for (;;) {
                const names = browser.downloadNames();
                const now = JSON.stringify(names.map(name => [name, statSync(join(browser.downloads, name)).size]));
                if (now !== last) {
                    [last, since] = [now, Date.now()];
                } else if (!names.some(name => PARTIAL.test(name)) && Date.now() - since > 2000) {
                    return names;
                }
                assert.ok(Date.now() < end, `the download folder keeps changing: ${now}`);
                await sleep(200);
            }
        }

        for (const origin of ['file', 'https']) {
            describe(origin, () => {
                const url = () => (origin === 'file' ? pathToFileURL(PAGE).href : host.url());

                async function startOpening() {
                    await browser.load(url());
                    await browser.chooseFile('file', sealed);
                    await browser.waitForState('ready');
                    await browser.fill('phrase', PHRASE);
                    await browser.click('open');
                }

                // Chromium from the host refused the first removal of a
                // page left while writing: the page tries again.
                test('left while writing: no download, and the next load removes the spool', async () => {
                    await startOpening();
                    await browser.waitForState('working');
                    await sleep(300);
                    assert.equal(await browser.state(), 'working', 'the job ended before the page was left');
                    await leaveForGood();
                    await browser.navigate(url());
                    const end = Date.now() + 10000;
                    let files;
                    // The page removes what a page gone before it left; the
                    // lock of a page just left may take a moment to go.
                    while ((files = await spoolFiles(browser)) !== null && files.length && Date.now() < end)
                        await sleep(200);
                    assert.deepEqual(files ?? [], [], 'a spool file outlived the next load');
                    assert.deepEqual(await settledDownloads(), []);
                });

                test('left as the download is handed over: never wrong bytes under the real name', async () => {
                    await startOpening();
                    await browser.waitForState('handed-over', {deadline: 120});
                    await leaveForGood();
                    const names = await settledDownloads();
                    assert.ok(names.every(name => name === 'large.bin'), JSON.stringify(names));
                    const path = join(browser.downloads, 'large.bin');
                    if (existsSync(path)) {
                        assert.equal(statSync(path).size, SIZE, 'a cut download under the real name');
                        execFileSync('cmp', ['--silent', path, source]);
                    }
                    // What the browser ended with, for the record.
                    console.log(`${engine} from ${origin}: ${names.length ? 'the download was finished' : 'no download'}`);
                });
            });
        }
    });
}
