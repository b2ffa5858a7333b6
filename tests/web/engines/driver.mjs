// One set of verbs for the page's tests in each browser engine, driven with
// Debian's own browsers only:
//   chromium  /usr/bin/chromium through puppeteer-core (DevTools protocol),
//   firefox   /usr/bin/firefox-esr through puppeteer-core (WebDriver BiDi),
//   webkit    WebKitWebDriver and its MiniBrowser (classic WebDriver over
//             HTTP, under an X server of our own: MiniBrowser has no
//             headless mode).
// Each browser gets a fresh profile and a download folder of its own and
// accepts the test HTTPS host's certificate (host.mjs). Nothing is
// downloaded: puppeteer-core fetches no browser.
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {basename, join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

import {startXvfb} from './host.mjs';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// The states #status settles in; 'working' and '' are on the way.
const SETTLED = ['ready', 'verified', 'done', 'handed-over', 'wrong-phrase', 'damaged', 'not-sealed', 'error'];

// Files a browser writes while a download is still running.
const PARTIAL = /\.(crdownload|part|download)$/;

// A port nothing listens on now, for WebKitWebDriver, which takes no port 0.
async function freePort() {
    const server = createServer();
    await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
    const {port} = server.address();
    await new Promise(resolve => server.close(resolve));
    return port;
}

function minibrowser() {
    for (const arch of readdirSync('/usr/lib')) {
        for (const version of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
            const path = join('/usr/lib', arch, version, 'MiniBrowser');
            if (existsSync(path))
                return path;
        }
    }
    throw new Error('no MiniBrowser: scripts/deps.sh web installs webkit2gtk-driver');
}

// The verbs every engine shares, built on the few each implements:
// navigate, evaluate, clickElement, setFiles, screenshot, setWindowSize,
// leave (the beforeunload dialog) and close.
class Engine {
    constructor(name, {language}) {
        this.name = name;
        this.language = language;
        this.folder = mkdtempSync(join(tmpdir(), `zub-${name}-`));
        this.downloads = join(this.folder, 'downloads');
        mkdirSync(this.downloads);
    }

    // Loads url afresh with an empty download folder and no origin-private
    // file left from an earlier case.
    async load(url) {
        if (this.downloadNames().length)
            await this.afterDownloads();
        for (const name of readdirSync(this.downloads))
            rmSync(join(this.downloads, name), {recursive: true, force: true});
        await this.navigate(url);
        await this.evaluate(async () => {
            try {
                const root = await navigator.storage.getDirectory();
                await root.removeEntry('picked', {recursive: true});
            } catch {
                // No origin-private file system here, or nothing to remove.
            }
        });
    }

    // What a browser needs after a case that downloaded something.
    async afterDownloads() {}

    async fill(id, text) {
        await this.evaluate((id, text) => {
            const element = document.getElementById(id);
            element.value = text;
            element.dispatchEvent(new Event('input', {bubbles: true}));
        }, id, text);
    }

    async setChecked(id, checked) {
        if (await this.evaluate(id => document.getElementById(id).checked, id) !== checked)
            await this.click(id);
    }

    async click(id) {
        await this.clickElement(id);
    }

    async chooseFile(id, path) {
        await this.setFiles(id, path);
    }

    async text(id) {
        return this.evaluate(id => document.getElementById(id).textContent, id);
    }

    async state() {
        return this.evaluate(() => document.getElementById('status').dataset.state);
    }

    async status() {
        return this.evaluate(() => {
            const status = document.getElementById('status');
            return {state: status.dataset.state, text: status.textContent};
        });
    }

    // Polls #status until its data-state is one of states; fails on another
    // settled state or when the deadline (seconds) passes.
    async waitForState(states, {deadline = 120} = {}) {
        states = [].concat(states);
        const end = Date.now() + deadline * 1000;
        let status;
        while (Date.now() < end) {
            status = await this.status();
            if (states.includes(status.state))
                return status.state;
            if (SETTLED.includes(status.state) && !states.includes(status.state))
                throw new Error(`page reached ${status.state} (${JSON.stringify(status.text)}), expected ${states}`);
            await sleep(50);
        }
        throw new Error(`page stayed ${status.state} (${JSON.stringify(status.text)}), expected ${states}`);
    }

    downloadNames() {
        return readdirSync(this.downloads).sort();
    }

    // Waits until the download folder holds exactly one finished file and its
    // size has stopped changing; -> {name, bytes}.
    async downloaded({deadline = 60} = {}) {
        const path = await this.downloadedPath({deadline, poll: 250});
        return {name: basename(path), bytes: readFileSync(path)};
    }

    // Waits until the download folder holds one finished file (of `size` bytes where given)
    // whose size has stopped changing between two looks `poll` ms apart;
    // -> its path.
    async downloadedPath({size = null, deadline = 300, poll = 100} = {}) {
        const end = Date.now() + deadline * 1000;
        let last = null;
        while (Date.now() < end) {
            const names = this.downloadNames();
            const finished = names.filter(name => !PARTIAL.test(name));
            if (finished.length === 1 && finished.length === names.length) {
                const path = join(this.downloads, finished[0]);
                const now = statSync(path).size;
                if (size === null ? last && last.path === path && last.size === now && now > 0 : now === size)
                    return path;
                last = {path, size: now};
            }
            await sleep(poll);
        }
        throw new Error(`no finished download; the folder holds ${JSON.stringify(this.downloadNames())}`);
    }

    // The pids of the browser's processes: the process the driver started
    // (rootPid) and everything below it, found by walking /proc.
    processIds() {
        const children = new Map();
        for (const entry of readdirSync('/proc')) {
            if (!/^\d+$/.test(entry))
                continue;
            let parent;
            try {
                parent = Number(readFileSync(`/proc/${entry}/stat`, 'latin1').split(') ').pop().split(' ')[1]);
            } catch {
                continue;  // gone meanwhile
            }
            if (!children.has(parent))
                children.set(parent, []);
            children.get(parent).push(Number(entry));
        }
        const found = [this.rootPid()];
        for (let i = 0; i < found.length; i++)
            found.push(...(children.get(found[i]) || []));
        return found;
    }

    // The resident memory of all the browser's processes together, in bytes.
    residentBytes() {
        let total = 0;
        for (const pid of this.processIds()) {
            try {
                const line = readFileSync(`/proc/${pid}/status`, 'latin1').split('\n').find(l => l.startsWith('VmRSS:'));
                if (line)
                    total += Number(line.split(/\s+/)[1]) * 1024;
            } catch {
                // gone meanwhile
            }
        }
        return total;
    }

    // The bytes of the origin-private file called name in the folder 'picked',
    // where a stand-in picker hands out files, or null when there is none.
    async pickedFile(name) {
        const encoded = await this.evaluate(async name => {
            try {
                const root = await navigator.storage.getDirectory();
                const folder = await root.getDirectoryHandle('picked');
                const file = await (await folder.getFileHandle(name)).getFile();
                const bytes = new Uint8Array(await file.arrayBuffer());
                let text = '';
                for (let i = 0; i < bytes.length; i += 32768)
                    text += String.fromCharCode(...bytes.subarray(i, i + 32768));
                return btoa(text);
            } catch {
                return null;
            }
        }, name);
        return encoded === null ? null : Buffer.from(encoded, 'base64');
    }

    // The browser's helper processes may still be writing their caches for
    // a moment after it closed.
    async close() {
        try {
            rmSync(this.folder, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
        } catch (error) {
            console.error(`left behind: ${this.folder} (${error.message})`);
        }
    }
}

// --- Chromium and Firefox through puppeteer-core

class PuppeteerEngine extends Engine {
    async start() {
        const {default: puppeteer} = await import('puppeteer-core');
        const common = {headless: true, acceptInsecureCerts: true, userDataDir: join(this.folder, 'profile')};
        if (this.name === 'chromium') {
            this.browser = await puppeteer.launch({
                ...common,
                executablePath: '/usr/bin/chromium',
                args: [
                    '--no-sandbox',  // the tests run as root, where the sandbox cannot start
                    '--disable-dev-shm-usage',
                    '--disable-background-networking',
                    '--disable-component-update',
                    '--no-first-run',
                    `--lang=${this.language}`,
                ],
                env: {...process.env, LANGUAGE: this.language.replace('-', '_')},
            });
        } else {
            this.browser = await puppeteer.launch({
                ...common,
                browser: 'firefox',
                protocol: 'webDriverBiDi',
                executablePath: '/usr/bin/firefox-esr',
                extraPrefsFirefox: {
                    'intl.accept_languages': this.language,
                    'browser.download.folderList': 2,
                    'browser.download.dir': this.downloads,
                    'browser.download.useDownloadDir': true,
                    'browser.download.always_ask_before_handling_new_types': false,
                    'browser.download.manager.showWhenStarting': false,
                    'browser.download.alwaysOpenPanel': false,
                    'browser.download.start_downloads_in_tmp_dir': false,
                    'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
                    'dom.disable_beforeunload': false,
                },
            });
        }
        this.page = (await this.browser.pages())[0] || await this.browser.newPage();
        this.dialogs = [];
        // Outside leave(), a dialog is accepted: a page left with a handler
        // in place must not hold up the next load.
        this.dialogAnswer = 'accept';
        this.page.on('dialog', dialog => this.onDialog(dialog));
        if (this.name === 'chromium') {
            const session = await this.page.createCDPSession();
            await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: this.downloads});
        }
        this.page.setDefaultTimeout(120000);
        await this.setWindowSize(1366, 768);
        return this;
    }

    async onDialog(dialog) {
        this.dialogs.push({type: dialog.type(), message: dialog.message()});
        if (this.dialogAnswer === 'dismiss')
            await dialog.dismiss().catch(() => {});
        else
            await dialog.accept().catch(() => {});
    }

    // A script run before the page's own on every load (Chromium and Firefox
    // only): a stand-in for a browser feature the headless browser lacks.
    async beforePage(source) {
        (this.pageSources ||= []).push(source);
        await this.page.evaluateOnNewDocument(source);
    }

    async navigate(url) {
        await this.page.goto(url, {waitUntil: 'load'});
    }

    evaluate(fn, ...args) {
        return this.page.evaluate(fn, ...args);
    }

    async clickElement(id) {
        await this.page.click(`#${id}`);
    }

    async setFiles(id, path) {
        const input = await this.page.$(`#${id}`);
        await input.uploadFile(path);
    }

    async screenshot(path) {
        await this.page.screenshot({path});
    }

    async setWindowSize(width, height) {
        await this.page.setViewport({width, height});
    }

    // Leaves the page by navigating to about:blank, answering a beforeunload
    // dialog with answer ('accept' or 'dismiss'); -> {dialogs, left}: the
    // dialogs seen and whether the page was left.
    async leave(answer) {
        this.dialogs = [];
        this.dialogAnswer = answer;
        const before = await this.evaluate(() => location.href);
        // A navigation the dialog stopped may not settle at once (Firefox);
        // the dialog itself comes within moments.
        const going = this.page.goto('about:blank', {timeout: 10000}).catch(() => {});
        await Promise.race([going, sleep(1500)]);
        await sleep(300);
        this.dialogAnswer = 'accept';
        const now = await this.evaluate(() => location.href).catch(() => 'unknown');
        return {dialogs: this.dialogs, left: now !== before};
    }

    rootPid() {
        return this.browser.process().pid;
    }

    // Closes the tab as a user would, the question before leaving answered
    // with answer, and carries on in a fresh tab (the browser stays running,
    // its downloads with it); -> the dialogs seen.
    async closeTab(answer = 'accept') {
        this.dialogs = [];
        this.dialogAnswer = answer;
        const old = this.page;
        const closed = new Promise(resolve => old.once('close', resolve));
        await old.close({runBeforeUnload: true});
        await Promise.race([closed, sleep(5000)]);
        this.dialogAnswer = 'accept';
        // Firefox, asked to close a tab whose page is busy, may neither show
        // the question nor close it.
        if (!old.isClosed())
            throw new Error('the tab did not close');
        const dialogs = this.dialogs;
        this.page = await this.browser.newPage();
        this.page.on('dialog', dialog => this.onDialog(dialog));
        this.page.setDefaultTimeout(120000);
        for (const source of this.pageSources || [])
            await this.page.evaluateOnNewDocument(source);
        await this.setWindowSize(1366, 768);
        return dialogs;
    }

    async close() {
        await this.browser.close().catch(() => {});
        await super.close();
    }
}

// --- WebKit through WebKitWebDriver

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

class WebKitEngine extends Engine {
    async start() {
        this.x = await startXvfb();
        this.port = await freePort();
        // MiniBrowser saves downloads in the user's download folder, which
        // GLib reads from $XDG_CONFIG_HOME/user-dirs.dirs; HOME keeps its own
        // settings and caches in the profile folder.
        const config = join(this.folder, 'config');
        mkdirSync(config);
        writeFileSync(join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${this.downloads}"\n`);
        const env = {
            ...process.env,
            DISPLAY: this.x.display,
            HOME: this.folder,
            XDG_CONFIG_HOME: config,
            XDG_CACHE_HOME: join(this.folder, 'cache'),
            XDG_DATA_HOME: join(this.folder, 'data'),
            LANG: `${this.language.replace('-', '_')}.UTF-8`,
            LANGUAGE: this.language.replace('-', '_'),
        };
        this.driver = spawn('WebKitWebDriver', [`--port=${this.port}`], {env, stdio: 'ignore'});
        this.orphaned = () => this.driver.kill();
        process.once('exit', this.orphaned);
        try {
            await this.startSession();
        } catch (error) {
            await this.close();
            throw error;
        }
        return this;
    }

    async startSession() {
        const capabilities = {
            alwaysMatch: {
                acceptInsecureCerts: true,
                unhandledPromptBehavior: 'ignore',
                'webkitgtk:browserOptions': {binary: minibrowser(), args: ['--automation']},
            },
        };
        const end = Date.now() + 20000;
        for (;;) {
            try {
                this.session = (await this.command('POST', '/session', {capabilities}, false)).sessionId;
                break;
            } catch (error) {
                if (Date.now() > end || this.driver.exitCode !== null ||
                    !/fetch failed|ECONNREFUSED/.test(String(error.cause || error)))
                    throw error;
                await sleep(100);
            }
        }
        await this.command('POST', '/timeouts', {script: 120000});
        await this.setWindowSize(1366, 768);
    }

    async command(method, path, body, inSession = true) {
        const url = `http://127.0.0.1:${this.port}${inSession ? `/session/${this.session}` : ''}${path}`;
        const response = await fetch(url, {
            method,
            headers: {'content-type': 'application/json; charset=utf-8'},
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) {
            const value = answer.value || {};
            throw Object.assign(new Error(`${method} ${path}: ${value.error}: ${value.message}`), {webdriver: value.error});
        }
        return answer.value;
    }

    async navigate(url) {
        await this.command('POST', '/url', {url});
    }

    // Runs fn(...args) in the page and waits for what it returns (a promise
    // too); a throw in the page is thrown here.
    async evaluate(fn, ...args) {
        const script = `const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                .then(value => done({value}), error => done({error: String(error && error.stack || error)}));`;
        const answer = await this.command('POST', '/execute/async', {script, args});
        if (answer && 'error' in answer)
            throw new Error(answer.error);
        return answer ? answer.value : undefined;
    }

    async element(id) {
        return (await this.command('POST', '/element', {using: 'css selector', value: `#${id}`}))[ELEMENT];
    }

    async clickElement(id) {
        await this.command('POST', `/element/${await this.element(id)}/click`, {});
    }

    async setFiles(id, path) {
        await this.command('POST', `/element/${await this.element(id)}/value`, {text: path});
    }

    async screenshot(path) {
        writeFileSync(path, Buffer.from(await this.command('GET', '/screenshot'), 'base64'));
    }

    // MiniBrowser lists every download in a bar of its window, which takes
    // 50 pixels more from the page for each: a fresh window instead.
    async afterDownloads() {
        const old = await this.command('GET', '/window');
        const {handle} = await this.command('POST', '/window/new', {type: 'window'});
        await this.command('DELETE', '/window');
        await this.command('POST', '/window', {handle});
        if (old !== handle)
            await this.setWindowSize(this.width, this.height);
    }

    // MiniBrowser's toolbar keeps its window at least 447 pixels wide. The
    // new size reaches the page a moment after the driver answers.
    async setWindowSize(width, height) {
        [this.width, this.height] = [width, height];
        const rect = await this.command('POST', '/window/rect', {width, height});
        const end = Date.now() + 2000;
        while (Date.now() < end) {
            const [outerWidth, outerHeight, innerHeight] =
                await this.evaluate(() => [window.outerWidth, window.outerHeight, window.innerHeight]);
            if (outerWidth === rect.width && outerHeight === rect.height && innerHeight > 1)
                break;
            await sleep(50);
        }
    }

    // The dialog a navigation away brings, answered with answer ('accept'
    // or 'dismiss'). The navigation is a click on a link, as a user's would
    // be: the driver's own navigation answers such a dialog unseen.
    async leave(answer) {
        const before = await this.evaluate(() => location.href);
        await this.evaluate(() => {
            const link = document.createElement('a');
            link.id = 'zub-test-leave';
            link.href = 'about:blank';
            link.textContent = 'leave';
            document.body.prepend(link);
        });
        await this.clickElement('zub-test-leave').catch(() => {});
        const dialogs = [];
        const end = Date.now() + 3000;
        while (Date.now() < end) {
            try {
                const message = await this.command('GET', '/alert/text');
                dialogs.push({type: 'beforeunload', message});
                await this.command('POST', `/alert/${answer}`, {});
                break;
            } catch (error) {
                if (error.webdriver !== 'no such alert')
                    throw error;
            }
            await sleep(100);
        }
        await sleep(300);
        const now = await this.evaluate(() => location.href).catch(() => 'unknown');
        return {dialogs, left: now !== before};
    }

    rootPid() {
        return this.driver.pid;
    }

    // Closes the window (WebKitWebDriver cannot see the question before
    // leaving, which MiniBrowser answers itself under automation) and
    // carries on in a fresh one; -> [] (no dialog seen).
    async closeTab() {
        const old = await this.command('GET', '/window');
        const {handle} = await this.command('POST', '/window/new', {type: 'window'});
        await this.command('POST', '/window', {handle: old});
        await this.command('DELETE', '/window');
        await this.command('POST', '/window', {handle});
        await this.setWindowSize(this.width, this.height);
        return [];
    }

    async close() {
        if (this.session)
            await this.command('DELETE', '').catch(() => {});
        process.off('exit', this.orphaned);
        if (this.driver.exitCode === null && this.driver.signalCode === null) {
            this.driver.kill();
            await new Promise(resolve => this.driver.once('exit', resolve));
        }
        await this.x.stop();
        await super.close();
    }
}

// Starts one engine's browser. language: what navigator.language says.
export async function launch(name, {language = 'en-US'} = {}) {
    if (name === 'webkit')
        return new WebKitEngine(name, {language}).start();
    if (name === 'chromium' || name === 'firefox')
        return new PuppeteerEngine(name, {language}).start();
    throw new Error(`unknown engine ${name}: one of ${ENGINES}`);
}
