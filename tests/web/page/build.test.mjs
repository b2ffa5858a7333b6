// web/build.mjs: modules joined without a bundler keep their own scopes and
// their import and export forms, what cannot be joined is refused, and the
// page is the same bytes from the same sources with a policy that names the
// inline pieces it holds.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {mkdtempSync, writeFileSync, mkdirSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {test} from 'node:test';
import vm from 'node:vm';

import {buildPage, joinModules} from '../../../web/build.mjs';

// Writes the modules {path: source} into a new folder; returns the folder.
function modules(files) {
    const folder = mkdtempSync(join(tmpdir(), 'zub-join-'));
    for (const [path, source] of Object.entries(files)) {
        mkdirSync(join(folder, path, '..'), {recursive: true});
        writeFileSync(join(folder, path), source);
    }
    return folder;
}

// Runs the joined entry, which leaves its answer in globalThis.result.
function runJoined(files) {
    const context = {};
    vm.runInNewContext(joinModules(join(modules(files), 'main.js')), context);
    return JSON.parse(JSON.stringify(context.result));  // an array of this realm
}

test('joined modules keep their scopes and their import and export forms', () => {
    const cases = [
        // Two modules with the same private name, each using its own.
        [{'a.js': 'const secret = 1;\nexport function a() { return secret; }\n',
          'b.js': 'const secret = 2;\nexport const b = () => secret;\n',
          'main.js': "import {a} from './a.js';\nimport {b} from './b.js';\nglobalThis.result = [a(), b()];\n"},
         [1, 2]],
        // Renaming on both sides, an export list, a namespace import, a module in another folder.
        [{'lib/x.js': 'function inner() { return 3; }\nclass K { v() { return 4; } }\nexport {inner as outer, K};\n',
          'main.js': "import {outer as o, K} from './lib/x.js';\nimport * as x from './lib/x.js';\n" +
                     'globalThis.result = [o(), new K().v(), x.outer()];\n'},
         [3, 4, 3]],
        // A module imported twice is evaluated once, before the modules that import it.
        [{'count.js': 'export const log = [];\nlog.push("count");\n',
          'one.js': "import {log} from './count.js';\nlog.push('one');\nexport const one = 1;\n",
          'main.js': "import {one} from './one.js';\nimport {log} from './count.js';\nglobalThis.result = [...log, one];\n"},
         ['count', 'one', 1]],
        [{'f.js': 'export async function later() { return 5; }\nexport let mutable = 6;\n',
          'main.js': "import {later, mutable} from './f.js';\nglobalThis.result = [typeof later, mutable];\n"},
         ['function', 6]],
    ];
    for (const [files, expected] of cases)
        assert.deepEqual(runJoined(files), expected, Object.keys(files).join(' '));
});

test('what cannot be joined is refused, not passed on', () => {
    const cases = [
        [{'main.js': 'export default 1;\n'}, /cannot join/],
        [{'main.js': "import x from './x.js';\n", 'x.js': ''}, /cannot join/],
        [{'a.js': "import {b} from './main.js';\nexport const a = 1;\n",
          'main.js': "import {a} from './a.js';\nexport const b = 2;\n"},
         /cycle/],
    ];
    for (const [files, error] of cases)
        assert.throws(() => joinModules(join(modules(files), 'main.js')), error, Object.keys(files).join(' '));
});

test('the page: the same bytes again, a policy that names what it holds', () => {
    const stub = Buffer.from('MZ stand-in stub </script> <!--');
    const page = buildPage(stub);
    assert.equal(buildPage(stub), page);
    const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    const script = page.match(/<script>([\s\S]*)<\/script>/)[1];
    const style = page.match(/<style>([\s\S]*)<\/style>/)[1];
    const hash = text => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
    assert.equal(policy, `default-src 'none'; script-src ${hash(script)}; style-src ${hash(style)}; worker-src blob:`);
    // The stub travels as base64 inside the Worker's source, which is a string
    // in the page's script: nothing in it may end the script element.
    assert.equal((page.match(/<\/script>/g) || []).length, 1);
    assert.ok(script.includes(stub.toString('base64')));
});

test('the code page table travels once: in the page, which converts texts, not in the Worker', () => {
    const page = buildPage(Buffer.from('MZ'));
    const tableModule = /const __module_src_cp932_table_js = /g;
    assert.equal((page.match(tableModule) || []).length, 1);
    const worker = joinModules(fileURLToPath(new URL('../../../web/page/worker.js', import.meta.url)));
    assert.equal((worker.match(tableModule) || []).length, 0);
});
