// The Worker: key derivation and every piece run here, so the page stays
// responsive and can show progress and cancel. The result goes either
// straight into a file the user chose (written as it is produced, so memory
// stays flat whatever the size) or, where the browser cannot write files,
// into a Blob handed back to the page as a download.
import {openSealed, sealStrong, unlockSealed} from '../src/sealed.js';

// Pieces are handed on in batches of about this size: every write to a file
// or Blob crosses into the browser's own process, and one crossing per 64 KiB
// piece costs more than the cryptography.
const batchSize = 8 * 1024 * 1024;

// Progress is sent at most this often (in bytes of input), which keeps the
// messages few for large files and still moves the bar smoothly.
const progressStep = 4 * 1024 * 1024;

function post(message) {
    self.postMessage(message);
}

// Collects pieces into one buffer until it is full, copying each piece once
// (a reader may reuse its buffers). A batch handed on keeps its buffer; the
// next one gets a fresh one.
class Batch {
    constructor() {
        this.buffer = null;
        this.size = 0;
    }
    // Copies in what fits; -> the rest of `bytes`, which goes into the next
    // batch once this one is handed on.
    add(bytes) {
        this.buffer ??= new Uint8Array(batchSize);
        const n = Math.min(bytes.length, batchSize - this.size);
        this.buffer.set(bytes.subarray(0, n), this.size);
        this.size += n;
        return bytes.subarray(n);
    }
    get full() {
        return this.size === batchSize;
    }
    take() {
        const joined = this.buffer ? this.buffer.subarray(0, this.size) : new Uint8Array(0);
        this.buffer = null;
        this.size = 0;
        return joined;
    }
    // Passes every full batch to `handOn` as `bytes` are added.
    async write(bytes, handOn) {
        for (let rest = bytes; rest.length;) {
            rest = this.add(rest);
            if (this.full)
                await handOn(this.take());
        }
    }
}

// The output file's writable stream, opened on the first write: nothing is
// created or truncated before there is something right to write, and abort()
// leaves the file as it was. A batch is written while the next one is made
// (the browser writes it in its own process): at most one write is waiting,
// which holds memory to two batches.
class FileSink {
    constructor(handle) {
        this.handle = handle;
        this.writable = null;
        this.batch = new Batch();
        this.writing = Promise.resolve();
    }
    async opened() {
        if (!this.writable)
            this.writable = await this.handle.createWritable();
        return this.writable;
    }
    async handOn(batch) {
        const writable = await this.opened();
        await this.writing;
        this.writing = writable.write(batch);
        // A failed write is reported by the next write or by close().
        this.writing.catch(() => {});
    }
    async write(bytes) {
        await this.batch.write(bytes, batch => this.handOn(batch));
    }
    async close() {
        if (this.batch.size)
            await this.handOn(this.batch.take());
        const writable = await this.opened();
        await this.writing;
        await writable.close();
    }
    async abort() {
        this.batch = new Batch();
        if (this.writable)
            await this.writable.abort().catch(() => {});
        await this.removeIfEmpty();
    }
    // The picker creates the file it names, empty, before anything is
    // written; abort() leaves the file as it was. An empty file left now is
    // the picker's (or was empty before): it goes, so a failed or cancelled
    // save leaves no empty stand-in beside the user's files. A file that held
    // anything is never removed. Browsers without remove() keep it.
    async removeIfEmpty() {
        try {
            if (typeof this.handle.remove === 'function' && (await this.handle.getFile()).size === 0)
                await this.handle.remove();
        } catch {
            // What failed the save is what the user is told; the empty file stays.
        }
    }
}

// Batches kept as Blobs, which the browser may hold outside the heap; joined
// into one only when all of them passed.
class BlobSink {
    constructor(onClosed) {
        this.parts = [];
        this.batch = new Batch();
        this.onClosed = onClosed;
    }
    async write(bytes) {
        await this.batch.write(bytes, batch => this.parts.push(new Blob([batch])));
    }
    async close() {
        if (this.batch.size)
            this.parts.push(new Blob([this.batch.take()]));
        const blob = new Blob(this.parts, {type: 'application/octet-stream'});
        this.parts = [];
        this.onClosed(blob);
    }
    async abort() {
        this.parts = [];
        this.batch = new Batch();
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

// The file handle the page sends once the user has picked one.
function destinationChosen(signal) {
    return new Promise((resolve, reject) => {
        const cancelled = () => reject(Object.assign(new Error('cancelled'), {kind: 'cancelled'}));
        if (signal.aborted)
            return cancelled();
        signal.addEventListener('abort', cancelled, {once: true});
        answerDestination = resolve;
    });
}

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
    // The phrase is verified first, with nothing written; where the user
    // picks the file to save, the page asks for it only then.
    open(message) {
        return run('open', async (signal, track) => {
            const unlocked = await unlockSealed(message.file, message.phrase, {signal});
            let handle = null;
            if (message.pick) {
                post({type: 'verified'});
                handle = await destinationChosen(signal);
            }
            const sink = track(sinkFor(handle, message.resultName));
            await openSealed(message.file, message.phrase, sink, {onProgress: progressReporter(), signal, unlocked});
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
