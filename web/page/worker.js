// The Worker: key derivation and every piece run here, so the page stays
// responsive and can show progress and cancel. The result goes either
// straight into a file the user chose (written as it is produced, so memory
// stays flat whatever the size) or, where the browser cannot write files,
// into a Blob handed back to the page as a download.
import {openSealed, sealStrong} from '../src/sealed.js';

// Progress is sent at most this often (in bytes of input), which keeps the
// messages few for large files and still moves the bar smoothly.
const progressStep = 4 * 1024 * 1024;

function post(message) {
    self.postMessage(message);
}

// The output file's writable stream, opened on the first write: nothing is
// created or truncated before there is something right to write, and abort()
// leaves the file as it was.
class FileSink {
    constructor(handle) {
        this.handle = handle;
        this.writable = null;
    }
    async opened() {
        if (!this.writable)
            this.writable = await this.handle.createWritable();
        return this.writable;
    }
    async write(bytes) {
        await (await this.opened()).write(bytes);
    }
    async close() {
        await (await this.opened()).close();
    }
    async abort() {
        if (this.writable)
            await this.writable.abort().catch(() => {});
    }
}

// Pieces kept as small Blobs, which the browser may hold outside the heap;
// joined into one only when all of them passed.
class BlobSink {
    constructor(onClosed) {
        this.parts = [];
        this.onClosed = onClosed;
    }
    async write(bytes) {
        this.parts.push(new Blob([bytes]));
    }
    async close() {
        const blob = new Blob(this.parts, {type: 'application/octet-stream'});
        this.parts = [];
        this.onClosed(blob);
    }
    async abort() {
        this.parts = [];
    }
}

// Holds back the first write (or the close of an empty result) until the page
// says where to save: the phrase has been checked by then, and the page asks
// the user for a file with a click made after that.
class DestinationSink {
    constructor(destination, signal) {
        this.destination = destination;
        this.signal = signal;
        this.target = null;
    }
    async ready() {
        if (this.target)
            return this.target;
        post({type: 'verified'});
        this.target = await new Promise((resolve, reject) => {
            const cancelled = () => reject(Object.assign(new Error('cancelled'), {kind: 'cancelled'}));
            if (this.signal.aborted)
                return cancelled();
            this.signal.addEventListener('abort', cancelled, {once: true});
            this.destination.then(resolve, reject);
        });
        return this.target;
    }
    async write(bytes) {
        await (await this.ready()).write(bytes);
    }
    async close() {
        await (await this.ready()).close();
    }
    async abort() {
        if (this.target)
            await this.target.abort();
    }
}

function progressReporter() {
    let reported = -Infinity;
    return (done, total) => {
        if (done - reported >= progressStep || done === total) {
            reported = done;
            post({type: 'progress', done, total});
        }
    };
}

function stubBytes() {
    const text = atob(ZUB_STUB_BASE64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i);
    return bytes;
}

let controller = null;
let answerDestination = null;

function sinkFor(handle, resultName) {
    if (handle)
        return new FileSink(handle);
    return new BlobSink(blob => post({type: 'result', blob, name: resultName}));
}

// One job at a time. The readers and the writer abort their sink on failure
// themselves; aborting again here covers a failure before they were reached.
async function run(job, work) {
    controller = new AbortController();
    const sinks = [];
    try {
        await work(controller.signal, sink => (sinks.push(sink), sink));
        post({type: 'done', job});
    } catch (error) {
        const kind = controller.signal.aborted ? 'cancelled' : (error && error.kind) || 'error';
        for (const sink of sinks)
            await sink.abort().catch(() => {});
        post({type: 'failed', job, kind, message: String((error && error.message) || error)});
    } finally {
        controller = null;
        answerDestination = null;
    }
}

const handlers = {
    open(message) {
        return run('open', async (signal, track) => {
            let sink;
            if (message.pick) {
                const destination = new Promise(resolve => {
                    answerDestination = handle => resolve(new FileSink(handle));
                });
                sink = track(new DestinationSink(destination, signal));
            } else {
                sink = track(sinkFor(null, message.resultName));
            }
            await openSealed(message.file, message.phrase, sink, {onProgress: progressReporter(), signal});
        });
    },
    destination(message) {
        if (answerDestination)
            answerDestination(message.handle);
    },
    seal(message) {
        return run('seal', async (signal, track) => {
            const options = {...message.options, program: message.withProgram ? stubBytes() : new Uint8Array(0)};
            const sink = track(sinkFor(message.handle, message.resultName));
            await sealStrong(message.file, options, sink, {onProgress: progressReporter(), signal});
        });
    },
    cancel() {
        if (controller)
            controller.abort();
    },
};

self.onmessage = event => {
    const handler = handlers[event.data && event.data.op];
    if (handler)
        handler(event.data);
};
