// The files the engines' cases open and seal, made once per run by the native
// programs of this build (ZUB_BIN), and the native checks of what the page
// wrote.
import {execFileSync, spawnSync} from 'node:child_process';
import {randomBytes} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {encodeCp932} from '../../../web/src/cp932.js';
import {HINT_PREFIX, filetimeFromUnixMs, sealStrong} from '../../../web/src/sealed.js';

export const PHRASE = 'correct horse battery';
export const NAME = '報告書.txt';
export const HINT = 'いつもの合言葉';
// What the native sealer stores at the head of a hint given with HINT=.
export const HINT_HEADING = 'パスワード文のヒント：\r\n';
// 100 Japanese characters: a legal Windows name (204 bytes in CP932) that
// takes 304 bytes in UTF-8, more than a Linux file name may have.
export const LONG_NAME = `${'あ'.repeat(100)}.txt`;
// As macOS hands it over: テ + U+3099 and so on.
export const DECOMPOSED_NAME = 'データ.txt'.normalize('NFD');
const MODIFIED = 1714525200;  // 2024-05-01 01:00:00 UTC, the inputs' last write

// Made with static create() (the long name's file is sealed asynchronously).
// Runs each step of a teardown in turn, every one whatever the ones before
// it threw (a server left listening would keep the test process alive), and
// throws the first failure afterwards.
export async function closeInTurn(...steps) {
    let failure = null;
    for (const step of steps) {
        try {
            await step();
        } catch (error) {
            failure ??= error;
        }
    }
    if (failure)
        throw failure;
}

export class Fixtures {
    static async create(options) {
        const fixtures = new Fixtures(options);
        fixtures.sealed['long-name'] = await fixtures.sealInNode(fixtures.content, LONG_NAME, 'long-name.EXE');
        return fixtures;
    }

    constructor({bin, stub}) {
        this.bin = bin;
        this.stub = readFileSync(stub);
        this.folder = mkdtempSync(join(tmpdir(), 'zub-engines-'));
        this.phraseFile = this.path('phrase.txt');
        writeFileSync(this.phraseFile, PHRASE);

        this.content = randomBytes(150000);  // three pieces in either format
        this.source = this.path(NAME);
        writeFileSync(this.source, this.content);
        utimesSync(this.source, MODIFIED, MODIFIED);
        this.decomposedSource = this.path(DECOMPOSED_NAME);
        writeFileSync(this.decomposedSource, this.content);

        const strong = this.seal(this.source, 'strong.EXE');
        this.sealed = {
            strong,
            classic: this.seal(this.source, 'classic.EXE', ['--classic']),
            zub: this.seal(this.source, 'strong.zub', ['--no-program']),
            'strong-damaged': this.damaged(strong, 'strong-damaged.EXE'),
        };
        this.sealed['classic-damaged'] = this.damaged(this.sealed.classic, 'classic-damaged.EXE');
        // Large enough that the page is still at work when the case cancels.
        const large = this.path('large.bin');
        writeFileSync(large, Buffer.alloc(96 << 20, randomBytes(1 << 20)));
        this.sealed.large = this.seal(large, 'large.EXE');
        rmSync(large);
    }

    path(name) {
        return join(this.folder, name);
    }

    seal(source, out, options = []) {
        execFileSync(`${this.bin}/zubseal`, ['--password-file', this.phraseFile, ...options, '-y', '-q',
                                             '-o', this.path(out), source, `HINT=${HINT}`]);
        return this.path(out);
    }

    // Sealed under a stored name no Linux file can carry, by the format's
    // JavaScript writer: native zubseal stages standard input under the
    // stored name, which Linux refuses beyond 255 bytes. Native zubopen
    // reads it back before any case relies on it.
    async sealInNode(content, name, out) {
        const chunks = [];
        const sink = {write: async bytes => void chunks.push(Buffer.from(bytes)), close: async () => {}, abort: async () => {}};
        const time = filetimeFromUnixMs(MODIFIED * 1000);
        await sealStrong(new Blob([content]), {
            name: encodeCp932(name), hint: Buffer.concat([HINT_PREFIX, encodeCp932(HINT)]),
            phrase: encodeCp932(PHRASE), flags: 3, creationTime: time, lastWriteTime: time, program: this.stub,
        }, sink);
        writeFileSync(this.path(out), Buffer.concat(chunks));
        if (this.info(this.path(out)).name !== name)
            throw new Error(`${out}: native zubopen reads another name`);
        return this.path(out);
    }

    // A copy with 64 bytes zeroed in the second piece, which native zubopen
    // reports as damage too.
    damaged(path, out) {
        const data = Buffer.from(readFileSync(path));
        let second;
        if (data.subarray(-32, -28).toString('latin1') === 'ZUB2') {
            const at = data.length - 80 + 16;
            const payload = Number(data.readBigUInt64LE(at));
            const name = data.readUInt32LE(at + 20);
            const hint = data.readUInt32LE(at + 24);
            second = data.length - 96 - hint - name - payload + 65536 + 16;
        } else {
            const at = data.length - 32 + 8;
            const payload = data.readUInt32LE(at);
            const name = data.readUInt16LE(at + 4);
            const hint = data.readUInt16LE(at + 6);
            second = data.length - 32 - name - hint - payload + 65544;
        }
        data.fill(0, second + 1000, second + 1064);
        writeFileSync(this.path(out), data);
        const test = spawnSync(`${this.bin}/zubopen`, ['--password-file', this.phraseFile, '--test', this.path(out)]);
        if (test.status === 0)
            throw new Error(`${out}: native zubopen does not see the damage`);
        return this.path(out);
    }

    // What native zubopen says of a sealed file (--info --json).
    info(path) {
        return JSON.parse(execFileSync(`${this.bin}/zubopen`, ['--info', '--json', path]));
    }

    // The content native zubopen restores from path with the test's phrase.
    open(path) {
        return execFileSync(`${this.bin}/zubopen`, ['--password-file', this.phraseFile, '-o', '-', path],
                            {maxBuffer: 1 << 30});
    }

    remove() {
        rmSync(this.folder, {recursive: true, force: true});
    }
}
