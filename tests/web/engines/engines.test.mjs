// The page (ZUB_PAGE) in each browser engine (ZUB_ENGINE: chromium, firefox
// or webkit; all three when unset), from disk (file://) and from a test HTTPS
// host, against the native programs of the same build (ZUB_BIN, ZUB_STUB):
// it opens what native zubseal wrote, in both formats, under a Japanese name
// and hint; what it seals, with the program and without, opens with native
// zubopen; a wrong phrase, a damaged piece and a cancel deliver nothing; a
// stored name longer than a download name may be is offered under one that
// fits; a name in decomposed form seals under its composed one; leaving while
// a job runs or a download is handed over asks first; the status, progress
// and Cancel are in view on a phone.
//
// The same cases run in every engine and origin, one browser per engine for
// all of them.
//
//     ZUB_PAGE=build/web/zub.html ZUB_BIN=build/bin ZUB_STUB=build/win/zubopen.exe \
//         ZUB_ENGINE=webkit node --test tests/web/engines/engines.test.mjs
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {pathToFileURL} from 'node:url';
import {setTimeout as sleep} from 'node:timers/promises';

import {ENGINES, launch} from './driver.mjs';
import {DECOMPOSED_NAME, Fixtures, HINT, HINT_HEADING, LONG_NAME, NAME, PHRASE, closeInTurn} from './fixtures.mjs';
import {TestHost} from './host.mjs';

const PAGE = resolve(process.env.ZUB_PAGE);
const engines = process.env.ZUB_ENGINE ? process.env.ZUB_ENGINE.split(',') : ENGINES;
// Screenshots of the phone-sized cases land here when it is set.
const SHOTS = process.env.ZUB_ENGINE_SHOTS;

// Headless Chromium offers showSaveFilePicker but cannot show it. From the
// HTTPS host an origin-private file stands in for the picked one (as a
// picker hands out a new, empty file, here under the name suggested); from
// disk, where Chromium refuses the origin-private file system, the picker is
// removed and the page downloads, as in the other engines.
const PICKER_STAND_IN = `
if (location.protocol === 'file:') {
    delete Window.prototype.showSaveFilePicker;
    delete window.showSaveFilePicker;
} else if (typeof window.showSaveFilePicker === 'function') {
    window.__picked = [];
    window.showSaveFilePicker = async options => {
        const name = options && options.suggestedName;
        window.__picked.push(name);
        const root = await navigator.storage.getDirectory();
        const folder = await root.getDirectoryHandle('picked', {create: true});
        return folder.getFileHandle(name, {create: true});
    };
}`;

for (const engine of engines) {
    describe(engine, () => {
        let browser, host, fixtures;

        before(async () => {
            fixtures = await Fixtures.create({bin: process.env.ZUB_BIN, stub: process.env.ZUB_STUB});
            host = await TestHost.start([PAGE]);
            browser = await launch(engine);
            if (browser.beforePage)
                await browser.beforePage(PICKER_STAND_IN);
        });

        after(() => closeInTurn(() => browser?.close(), () => host?.close(), () => fixtures?.remove()));

        for (const origin of ['file', 'https']) {
            describe(origin, () => {
                const url = () => (origin === 'file' ? pathToFileURL(PAGE).href : host.url());

                async function usesPicker() {
                    return browser.evaluate(() => Array.isArray(window.__picked));
                }

                // What reached the user: the picked file, or the one download.
                // -> {name (as offered), bytes}
                async function delivered() {
                    if (await usesPicker()) {
                        const names = await browser.evaluate(() => window.__picked);
                        assert.equal(names.length, 1, `picked ${JSON.stringify(names)}`);
                        return {name: names[0], bytes: await browser.pickedFile(names[0])};
                    }
                    return browser.downloaded();
                }

                // A result that was saved (the picker's way: 'done') or handed
                // to the browser as a download ('handed-over', until the user
                // says the download finished); -> {name, bytes, status}.
                async function received(state) {
                    const status = await browser.status();
                    const picker = await usesPicker();
                    assert.equal(state, picker ? 'done' : 'handed-over', status.text);
                    const result = await delivered();
                    assert.ok(status.text.includes(`[${result.name}]`), `${status.text} names not ${result.name}`);
                    if (!picker) {
                        await browser.click('download-done');
                        await browser.waitForState('done');
                    }
                    return {...result, status};
                }

                async function assertNothingDelivered() {
                    if (await usesPicker()) {
                        // A file the picker handed out was emptied when it was
                        // chosen (as the real one does): it holds nothing, and
                        // the status says so.
                        for (const name of await browser.evaluate(() => window.__picked)) {
                            const bytes = await browser.pickedFile(name);
                            assert.ok(bytes === null || bytes.length === 0, `${name} holds ${bytes?.length} bytes`);
                            if (bytes !== null)
                                assert.ok((await browser.text('status')).includes(`[${name}]`),
                                          'the status does not name the emptied file');
                        }
                    } else {
                        await sleep(500);  // a download the page started would have begun by now
                        assert.deepEqual(browser.downloadNames(), []);
                    }
                }

                // Chooses path, types phrase, presses Decrypt (and Save where
                // the page waits for it); -> the state the page settles in.
                async function openInPage(path, phrase = PHRASE) {
                    await browser.chooseFile('file', path);
                    await browser.waitForState('ready');
                    await browser.fill('phrase', phrase);
                    await browser.click('open');
                    const state = await browser.waitForState(
                        ['verified', 'done', 'handed-over', 'wrong-phrase', 'damaged', 'error']);
                    if (state !== 'verified')
                        return state;
                    await pressSave();
                    return browser.waitForState(['done', 'damaged', 'error']);
                }

                // The page moves on from `verified` once the picker has answered.
                async function pressSave() {
                    await browser.click('save');
                    const end = Date.now() + 30000;
                    while (await browser.state() === 'verified') {
                        assert.ok(Date.now() < end, 'the page stayed verified after Save');
                        await sleep(20);
                    }
                }

                // Starts opening path and returns once the result is being
                // written: through the picker, after its first pass and Save.
                async function startWriting(path) {
                    await browser.chooseFile('file', path);
                    await browser.waitForState('ready');
                    await browser.fill('phrase', PHRASE);
                    await browser.click('open');
                    if (await usesPicker()) {
                        await browser.waitForState('verified');
                        await pressSave();
                    } else {
                        await browser.waitForState('working');
                    }
                }

                async function sealInPage(source, {withProgram}) {
                    await browser.chooseFile('seal-file', source);
                    await browser.fill('seal-phrase', PHRASE);
                    await browser.fill('seal-phrase-again', PHRASE);
                    await browser.fill('seal-hint', HINT);
                    await browser.setChecked('seal-no-program', !withProgram);
                    await browser.click('seal');
                    return browser.waitForState(['done', 'handed-over', 'error']);
                }

                test('opens both formats under their Japanese name and hint', async t => {
                    for (const which of ['strong', 'classic', 'zub']) {
                        await t.test(which, async () => {
                            await browser.load(url());
                            const {name, bytes} = await received(await openInPage(fixtures.sealed[which]));
                            assert.equal(await browser.text('name'), NAME);
                            assert.equal(await browser.text('hint'), HINT_HEADING + HINT);
                            assert.equal(name, NAME);
                            assert.ok(bytes.equals(fixtures.content), 'the content differs');
                        });
                    }
                });

                test('a wrong phrase and a damaged piece deliver nothing', async t => {
                    const cases = [
                        ['strong', `${PHRASE}!`, 'wrong-phrase'],
                        ['classic', `${PHRASE}!`, 'wrong-phrase'],
                        ['strong-damaged', PHRASE, 'damaged'],
                        ['classic-damaged', PHRASE, 'damaged'],
                    ];
                    for (const [which, phrase, expected] of cases) {
                        await t.test(`${which}: ${expected}`, async () => {
                            await browser.load(url());
                            const state = await openInPage(fixtures.sealed[which], phrase);
                            assert.equal(state, expected, (await browser.status()).text);
                            await assertNothingDelivered();
                        });
                    }
                });

                test('seals both ways, and native zubopen opens the result', async t => {
                    for (const withProgram of [true, false]) {
                        const written = withProgram ? '報告書.EXE' : '報告書.zub';
                        await t.test(written, async () => {
                            await browser.load(url());
                            const {name, bytes} = await received(await sealInPage(fixtures.source, {withProgram}));
                            assert.equal(name, written);
                            assert.equal(bytes.subarray(0, fixtures.stub.length).equals(fixtures.stub), withProgram);
                            const path = fixtures.path(`sealed-${engine}-${origin}-${written}`);
                            writeFileSync(path, bytes);
                            const info = fixtures.info(path);
                            assert.deepEqual([info.format, info.name, info.hint], ['strong', NAME, HINT_HEADING + HINT]);
                            assert.ok(fixtures.open(path).equals(fixtures.content), 'native zubopen restores other bytes');
                        });
                    }
                });

                test('cancel while working delivers nothing and leaves the page ready', async () => {
                    await browser.load(url());
                    await startWriting(fixtures.sealed.large);
                    assert.equal(await browser.state(), 'working');
                    await browser.click('cancel');
                    await browser.waitForState('ready');
                    await assertNothingDelivered();
                });

                test('a stored name of 304 UTF-8 bytes is offered under one that fits', async () => {
                    await browser.load(url());
                    // received() checks that the status names the name offered.
                    const {name, bytes} = await received(await openInPage(fixtures.sealed['long-name']));
                    assert.ok(Buffer.byteLength(name) <= 240, `${name}: ${Buffer.byteLength(name)} bytes`);
                    assert.ok(name.endsWith('.txt') && LONG_NAME.startsWith(name.slice(0, -4)), name);
                    assert.ok(bytes.equals(fixtures.content), 'the content differs');
                });

                test('a decomposed name seals under its composed form', async () => {
                    await browser.load(url());
                    const {name, bytes} = await received(await sealInPage(fixtures.decomposedSource, {withProgram: true}));
                    // The browser handed the page the name as it is on disk.
                    assert.equal(await browser.evaluate(() => document.getElementById('seal-file').files[0].name),
                                 DECOMPOSED_NAME);
                    assert.equal(name.normalize('NFC'), 'データ.EXE');
                    const path = fixtures.path(`decomposed-${engine}-${origin}.EXE`);
                    writeFileSync(path, bytes);
                    assert.equal(fixtures.info(path).name, DECOMPOSED_NAME.normalize('NFC'));
                    assert.ok(fixtures.open(path).equals(fixtures.content));
                });

                // Whether leaving the page now brings the browser's question, and
                // the page stays when it is answered "stay". WebKitWebDriver never
                // sees a beforeunload dialog (MiniBrowser answers it under
                // automation): there the page's handler is asked directly
                // whether it would hold the page.
                async function assertLeavingAsks() {
                    if (engine === 'webkit') {
                        assert.ok(await browser.evaluate(() => {
                            const event = new Event('beforeunload', {cancelable: true});
                            window.dispatchEvent(event);
                            return event.defaultPrevented;
                        }), 'no beforeunload handler holds the page');
                        return;
                    }
                    const {dialogs, left} = await browser.leave('dismiss');
                    assert.deepEqual(dialogs.map(d => d.type), ['beforeunload']);
                    assert.equal(left, false);
                }

                test('leaving asks first while a job runs and while a download is handed over', async t => {
                    await t.test('while working', async () => {
                        await browser.load(url());
                        await startWriting(fixtures.sealed.large);
                        await assertLeavingAsks();
                        // Where the question took long (Firefox), the job may end
                        // before the cancel lands.
                        if (await browser.state() === 'working')
                            await browser.click('cancel').catch(() => {});
                        await browser.waitForState(['ready', 'handed-over', 'done']);
                    });
                    await t.test('while handed over', async () => {
                        await browser.load(url());
                        const state = await openInPage(fixtures.sealed.strong);
                        if (await usesPicker()) {
                            assert.equal(state, 'done');  // saved through the picker: nothing is handed over
                            return;
                        }
                        assert.equal(state, 'handed-over', (await browser.status()).text);
                        await assertLeavingAsks();
                        await browser.click('download-done');
                        await browser.waitForState('done');
                    });
                });

                // At phone size (MiniBrowser's narrowest window is 447 pixels
                // wide), what the page says after Decrypt is on the screen.
                test('on a phone the status is in view after a wrong phrase and during progress', async t => {
                    const outOfView = ids => browser.evaluate(ids => ids.map(id => {
                        const rect = document.getElementById(id).getBoundingClientRect();
                        return {id, top: rect.top, bottom: rect.bottom, height: window.innerHeight};
                    }).filter(box => box.top < 0 || box.bottom > box.height), ids);
                    const shot = async what => {
                        if (SHOTS) {
                            mkdirSync(SHOTS, {recursive: true});
                            await browser.screenshot(join(SHOTS, `${engine}-${origin}-${what}-390x844.png`));
                        }
                    };
                    await browser.setWindowSize(390, 844);
                    try {
                        await t.test('after a wrong phrase', async () => {
                            await browser.load(url());
                            assert.equal(await openInPage(fixtures.sealed.strong, `${PHRASE}!`), 'wrong-phrase');
                            await shot('wrong-phrase');
                            assert.deepEqual(await outOfView(['status']), []);
                        });
                        await t.test('during progress', async () => {
                            await browser.load(url());
                            await startWriting(fixtures.sealed.large);
                            await shot('progress');
                            const outside = await outOfView(['status', 'progress', 'cancel']);
                            await browser.click('cancel').catch(() => {});
                            await browser.waitForState(['ready', 'handed-over', 'done']);
                            assert.deepEqual(outside, []);
                        });
                    } finally {
                        await browser.setWindowSize(1366, 768);
                    }
                });
            });
        }
    });
}
