// A 1 GiB file each way in each engine (ZUB_ENGINE: chromium, firefox or
// webkit; all three when unset): sealed in the page and the result opened
// by native zubopen, sealed by native zubseal and opened in the page, both
// compared with the input byte for byte (cmp: a gibibyte never passes
// through the test's own memory). The resident memory of all the browser's
// processes is sampled from the click until the download is complete:
// where the page stated a need beforehand (a download held in memory), the
// growth must stay under it; where it stated none (the result spooled in
// the origin-private file system), the growth must stay flat. The figures
// are printed.
//
//     ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_STUB=build/win/zubopen.exe \
//         ZUB_ENGINE=firefox node --test tests/web/engines/large.test.mjs
//
// ZUB_LARGE_ORIGINS (file, https; default both) picks where the page comes
// from; ZUB_LARGE_SIZE the input's size. About 4 GB in the temporary folder
// at most: the input, its native sealing, one result and its native opening.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {execFileSync} from 'node:child_process';
import {randomBytes} from 'node:crypto';
import {closeSync, mkdtempSync, openSync, rmSync, statSync, writeFileSync, writeSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';

import {ENGINES, launch} from './driver.mjs';
import {TestHost} from './host.mjs';

const PAGE = resolve(process.env.ZUB_PAGE);
const BIN = process.env.ZUB_BIN;
const engines = process.env.ZUB_ENGINE ? process.env.ZUB_ENGINE.split(',') : ENGINES;
const origins = (process.env.ZUB_LARGE_ORIGINS || 'file,https').split(',');
const SIZE = Number(process.env.ZUB_LARGE_SIZE || 2 ** 30);
const PHRASE = 'correct horse battery';
// What a page that streams through a spool may take for its buffers, its
// Worker and the browser's own caches: far below the file's size.
const FLAT = 256 * 2 ** 20;
const MiB = 2 ** 20;

// Headless Chromium cannot show the save picker: without it the page
// downloads, as in the other engines.
const NO_PICKER = `
delete Window.prototype.showSaveFilePicker;
delete window.showSaveFilePicker;`;

// size bytes that differ from one MiB to the next.
function writeLargeFile(path, size) {
    const block = randomBytes(MiB);
    const fd = openSync(path, 'w');
    try {
        for (let at = 0; at < size; at += MiB) {
            block.writeBigUInt64LE(BigInt(at), 0);
            writeSync(fd, block, 0, Math.min(MiB, size - at));
        }
    } finally {
        closeSync(fd);
    }
}

function sameBytes(a, b) {
    try {
        execFileSync('cmp', ['--silent', a, b]);
        return true;
    } catch {
        return false;
    }
}

// The bytes a #…-memory note states, or null when the note is hidden.
async function statedNeed(browser, id) {
    const [hidden, text] = await browser.evaluate(id => {
        const note = document.getElementById(id);
        return [note.hidden, note.textContent];
    }, id);
    if (hidden)
        return null;
    return Number(text.match(/\d[\d,.\s]{8,}/)[0].replace(/[^\d]/g, ''));
}

// The peak of the browser's resident memory above its level at the start,
// sampled every 100 ms until stop().
function sampleMemory(browser) {
    const base = browser.residentBytes();
    let peak = base;
    const timer = setInterval(() => {
        peak = Math.max(peak, browser.residentBytes());
    }, 100);
    return () => {
        clearInterval(timer);
        peak = Math.max(peak, browser.residentBytes());
        return peak - base;
    };
}

for (const engine of engines) {
    describe(engine, () => {
        let browser, host, folder, source, sealed, phraseFile;

        before(async () => {
            folder = mkdtempSync(join(tmpdir(), 'zub-large-'));
            phraseFile = join(folder, 'phrase.txt');
            writeFileSync(phraseFile, PHRASE);
            source = join(folder, 'large.bin');
            writeLargeFile(source, SIZE);
            sealed = join(folder, 'large.EXE');
            execFileSync(`${BIN}/zubseal`, ['--password-file', phraseFile, '-y', '-q', '-o', sealed, source]);
            host = await TestHost.start([PAGE]);
        });

        after(async () => {
            try {
                await host?.close();
            } finally {
                if (folder)
                    rmSync(folder, {recursive: true, force: true});
            }
        });

        // Each case in a browser of its own: memory an engine freed after an
        // earlier case may stay resident (WebKit keeps it), and the next
        // case would reuse it unseen.
        async function withBrowser(run) {
            browser = await launch(engine);
            try {
                if (browser.beforePage)
                    await browser.beforePage(NO_PICKER);
                await run();
            } finally {
                await browser.close();
            }
        }

        for (const origin of origins) {
            describe(origin, () => {
                const url = () => (origin === 'file' ? pathToFileURL(PAGE).href : host.url());

                // Clicks `button`, waits for the download and checks the
                // memory the browser took on the way against what the page
                // stated in the note `noteId`; -> the downloaded file's path.
                async function downloadAndMeasure(what, button, noteId, size) {
                    const need = await statedNeed(browser, noteId);
                    const stop = sampleMemory(browser);
                    const start = Date.now();
                    let path, growth;
                    try {
                        await browser.click(button);
                        await browser.waitForState('handed-over', {deadline: 300});
                        path = await browser.downloadedPath({size, deadline: 300});
                    } finally {
                        // A sampler left running would keep the test process alive.
                        growth = stop();
                    }
                    const seconds = (Date.now() - start) / 1000;
                    const way = need === null ? 'spool' : 'download held in memory';
                    const stated = need === null ? 'none stated' : `${Math.round(need / MiB)} MiB stated`;
                    console.log(`${engine} from ${origin}, ${way}: ${what} ${SIZE / MiB} MiB in ${seconds.toFixed(1)} s,` +
                                ` browser memory +${Math.round(growth / MiB)} MiB (${stated})`);
                    if (need === null)
                        assert.ok(growth < FLAT, `+${growth} bytes where memory should stay flat`);
                    else
                        assert.ok(growth < need, `+${growth} bytes, more than the ${need} stated`);
                    await browser.click('download-done');
                    await browser.waitForState('done');
                    return path;
                }

                test('sealed in the page, opened by native zubopen', () => withBrowser(async () => {
                    await browser.load(url());
                    await browser.chooseFile('seal-file', source);
                    await browser.fill('seal-phrase', PHRASE);
                    await browser.fill('seal-phrase-again', PHRASE);
                    const path = await downloadAndMeasure('sealed', 'seal', 'seal-memory', null);
                    const opened = join(folder, 'opened.bin');
                    try {
                        execFileSync(`${BIN}/zubopen`, ['--password-file', phraseFile, '-y', '-q', '-o', opened, path]);
                        rmSync(path);
                        assert.ok(sameBytes(opened, source), 'native zubopen restores other bytes');
                    } finally {
                        rmSync(opened, {force: true});
                        rmSync(path, {force: true});
                    }
                }));

                test('sealed natively, opened in the page', () => withBrowser(async () => {
                    await browser.load(url());
                    await browser.chooseFile('file', sealed);
                    await browser.waitForState('ready');
                    await browser.fill('phrase', PHRASE);
                    const path = await downloadAndMeasure('opened', 'open', 'open-memory', statSync(source).size);
                    try {
                        assert.ok(sameBytes(path, source), 'the page restored other bytes');
                    } finally {
                        rmSync(path, {force: true});
                    }
                }));
            });
        }
    });
}
