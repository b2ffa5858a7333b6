// What the engines' tests run beside the browsers: a display for the engine
// that cannot run headless, and the test HTTPS host. Every piece is started
// on a free display or port and stopped by whoever started it.
import {spawn, execFileSync} from 'node:child_process';
import {createServer as createHttpsServer} from 'node:https';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, join} from 'node:path';

// The test host's name, a name of its own on 127.0.0.1. Every engine resolves
// names under .localhost to the loopback address itself; WebKitGTK has no
// other way to map a name (no resolver rules, and the proxy it is given for
// HTTPS must itself speak TLS with a certificate it trusts).
export const HOST_NAME = 'zub.localhost';

// An X server of our own; -displayfd makes it take a free display and say
// which. -> {display, stop()}
export async function startXvfb() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    let text = '';
    for await (const chunk of xvfb.stdio[3]) {
        text += chunk;
        if (text.includes('\n'))
            break;
    }
    // Not left running when the test process ends without stopping it.
    const orphaned = () => xvfb.kill();
    process.once('exit', orphaned);
    const stop = async () => {
        process.off('exit', orphaned);
        if (xvfb.exitCode === null && xvfb.signalCode === null) {
            xvfb.kill();
            await new Promise(resolve => xvfb.once('exit', resolve));
        }
    };
    if (!/^\d+\n/.test(text)) {
        await stop();
        throw new Error(`Xvfb did not start (${JSON.stringify(text)})`);
    }
    return {display: `:${text.trim()}`, stop};
}

// A key and a certificate made for name, valid for two days. -> {key, cert}
function selfSigned(name) {
    const folder = mkdtempSync(join(tmpdir(), 'zub-cert-'));
    try {
        execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                                 '-nodes', '-days', '2', '-subj', `/CN=${name}`,
                                 '-addext', `subjectAltName=DNS:${name}`,
                                 '-keyout', join(folder, 'key.pem'), '-out', join(folder, 'cert.pem')],
                     {stdio: 'ignore'});
        return {key: readFileSync(join(folder, 'key.pem')), cert: readFileSync(join(folder, 'cert.pem'))};
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

// Serves the given files (by their base names) over HTTPS on 127.0.0.1 with a
// certificate made for HOST_NAME; the engines are told to accept it.
export class TestHost {
    static async start(files) {
        const host = new TestHost();
        host.files = new Map(files.map(path => [basename(path), path]));
        host.server = createHttpsServer(selfSigned(HOST_NAME), (request, response) => host.serve(request, response));
        host.sockets = new Set();
        host.server.on('connection', socket => {
            host.sockets.add(socket);
            socket.on('close', () => host.sockets.delete(socket));
        });
        await new Promise(resolve => host.server.listen(0, '127.0.0.1', resolve));
        return host;
    }

    get port() {
        return this.server.address().port;
    }

    url(name = 'zub.html') {
        return `https://${HOST_NAME}:${this.port}/${name}`;
    }

    serve(request, response) {
        const path = this.files.get(decodeURIComponent(new URL(request.url, 'https://x').pathname.slice(1)));
        if (!path) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store'});
        response.end(readFileSync(path));
    }

    async close() {
        for (const socket of this.sockets)
            socket.destroy();
        await new Promise(resolve => this.server.close(resolve));
    }
}
