// Writes the page as one self-contained HTML file: the ES modules behind the
// page and behind its Worker joined into two classic scripts (no bundler, no
// dependency), the style sheet inline, the decrypting program embedded for
// sealing, and a Content-Security-Policy that allows exactly these inline
// pieces and nothing from anywhere else.
//
//   node web/build.mjs --stub build/win/zubopen.exe --out build/web/zub.html
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join, relative, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

function parseArguments(argv) {
    const options = {};
    for (let i = 0; i < argv.length; i += 2) {
        const key = argv[i].replace(/^--/, '');
        if (!['stub', 'out'].includes(key) || argv[i + 1] === undefined)
            throw new Error(`usage: node web/build.mjs --stub STUB.EXE --out PAGE.html (not ${argv[i]})`);
        options[key] = argv[i + 1];
    }
    if (!options.stub || !options.out)
        throw new Error('usage: node web/build.mjs --stub STUB.EXE --out PAGE.html');
    return options;
}

// import {a, b as c} from './x.js';   import * as ns from './x.js';
const importPattern = /^\s*import\s+(\{[^}]*\}|\*\s+as\s+\w+)\s+from\s+['"]([^'"]+)['"];?[ \t]*$/gm;
const exportListPattern = /^\s*export\s*\{([^}]*)\};?[ \t]*$/gm;
const exportDeclarationPattern = /^export\s+((?:async\s+)?function\*?|class|const|let|var)\s+([A-Za-z_$][\w$]*)/gm;

function variableOf(path, root) {
    return '__module_' + relative(root, path).replace(/[^A-Za-z0-9]/g, '_');
}

// `{a, b as c}` -> `{a, b: c}`, the destructuring that binds the same names.
function destructuring(list) {
    return list.replace(/\b([\w$]+)\s+as\s+([\w$]+)/g, '$1: $2');
}

// Each module becomes a function scope that returns its exports, so the
// modules' private names never meet; they are emitted after everything they
// import, which is the order ES modules evaluate in.
export function joinModules(entry) {
    const root = resolve(here);
    const emitted = new Map();
    const visiting = new Set();
    const parts = [];

    function visit(path) {
        if (emitted.has(path))
            return emitted.get(path);
        if (visiting.has(path))
            throw new Error(`import cycle through ${path}`);
        visiting.add(path);
        let source = readFileSync(path, 'utf8');
        source = source.replace(importPattern, (_, what, from) => {
            const variable = visit(resolve(dirname(path), from));
            return what.startsWith('*') ? `const ${what.replace(/^\*\s+as\s+/, '')} = ${variable};`
                                        : `const ${destructuring(what)} = ${variable};`;
        });
        if (/^\s*(import|export)\b/m.test(source.replace(exportDeclarationPattern, '').replace(exportListPattern, '')))
            throw new Error(`${path}: an import or export this build cannot join`);
        const names = [];
        source = source.replace(exportDeclarationPattern, (_, kind, name) => {
            names.push(name);
            return `${kind} ${name}`;
        });
        source = source.replace(exportListPattern, (_, list) => {
            for (const item of list.split(',').map(s => s.trim()).filter(Boolean)) {
                const [local, exported = local] = item.split(/\s+as\s+/);
                names.push(exported === local ? local : `${exported}: ${local}`);
            }
            return '';
        });
        const variable = variableOf(path, root);
        parts.push(`const ${variable} = (() => {\n${source}\nreturn {${names.join(', ')}};\n})();\n`);
        visiting.delete(path);
        emitted.set(path, variable);
        return variable;
    }

    visit(resolve(entry));
    return '"use strict";\n' + parts.join('\n');
}

// Text placed inside <script> or <style> must not close the element early.
function checkInline(text, what) {
    if (/<\/(script|style)/i.test(text) || text.includes('<!--'))
        throw new Error(`${what} holds text that would end its element`);
    return text;
}

// A JavaScript string literal that is safe inside a <script> element.
function scriptString(text) {
    return JSON.stringify(text).replace(/</g, '\\u003c').replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');
}

function sha256(text) {
    return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

export function buildPage(stubBytes) {
    const page = join(here, 'page');
    const workerSource = `const ZUB_STUB_BASE64 = ${scriptString(Buffer.from(stubBytes).toString('base64'))};\n` +
                         joinModules(join(page, 'worker.js'));
    const script = checkInline(`const ZUB_WORKER_SOURCE = ${scriptString(workerSource)};\n` +
                                   joinModules(join(page, 'page.js')),
                               'the page script');
    const style = checkInline(readFileSync(join(page, 'style.css'), 'utf8'), 'the style sheet');
    const policy = `default-src 'none'; script-src ${sha256(script)}; style-src ${sha256(style)}; worker-src blob:`;
    const template = readFileSync(join(page, 'zub.html'), 'utf8');
    const pieces = {POLICY: policy, STYLE: style, SCRIPT: script};
    // A function replacement: the script's own text may hold `$&` and the like.
    return template.replace(/@@(POLICY|STYLE|SCRIPT)@@/g, (_, key) => pieces[key]);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    try {
        const options = parseArguments(process.argv.slice(2));
        const html = buildPage(readFileSync(options.stub));
        mkdirSync(dirname(resolve(options.out)), {recursive: true});
        writeFileSync(options.out, html);
    } catch (error) {
        console.error(`build.mjs: ${error.message}`);
        process.exit(1);
    }
}
