// The Worker: key derivation and every piece run here, so the page stays
// responsive and can show progress and cancel. The result goes either
// straight into a file the user chose (written as it is produced, so memory
// stays flat whatever the size) or, where the browser cannot write files,
// out as a download: from a spool file where the engine offers one
// (spool.js), else from a Blob held in memory.
import {openSealed, sealStrong, unlockSealed} from '../src/sealed.js';
import {blockArrived, readableSource} from './source.js';
import {SpoolSink, canSpool, clearSpool, releaseSpool, startSpool} from './spool.js';

// Pieces are handed on in batches of about this size: every write to a file
// or Blob crosses into the browser's own process, and one crossing per 64 KiB
// piece costs more than the cryptography.
const batchSize = 8 * 1024 * 1024;

// Progress is sent at most this often (in bytes of input, and in
// milliseconds), which keeps the messages few for large files and still
// moves the bar smoothly: every message repaints the page's bar, and one per
// 4 MiB came to about a twelfth of the CPU time of sealing 256 MiB.
const progressStep = 4 * 1024 * 1024;
const progressInterval = 200;

function post(message) {
    self.postMessage(message);
}

// Collects pieces into one buffer until it is full, copying each piece once
// (a reader may reuse its buffers). A batch handed on keeps its buffer; the
// next one gets `spare` where its owner has put a buffer done with there,
// else a fresh one.
class Batch {
    constructor() {
        this.buffer = null;
        this.size = 0;
        this.spare = null;
    }
    // Copies in what fits; -> the rest of `bytes`, which goes into the next
    // batch once this one is handed on.
    add(bytes) {
        if (!this.buffer) {
            this.buffer = this.spare ?? new Uint8Array(batchSize);
            this.spare = null;
        }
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

// The output file's writable stream, opened on the first write. A batch is
// written while the next one is made (the browser writes it in its own
// process): at most one write is waiting, which holds memory to two batches.
// The picker has already emptied the file it named (as the File System
// Access standard asks), so abort() leaves it empty, and the page says so;
// the file is never removed, for it may be one the user had before.
class FileSink {
    constructor(handle) {
        this.handle = handle;
        this.writable = null;
        this.batch = new Batch();
        this.writing = Promise.resolve();
        this.written = null;
    }
    async opened() {
        if (!this.writable)
            this.writable = await this.handle.createWritable();
        return this.writable;
    }
    async handOn(batch) {
        const writable = await this.opened();
        await this.writing;
        // The batch before is in the file: its buffer takes the next one. With
        // a fresh buffer per batch, writing 256 MiB took about a third longer
        // and more CPU time in the page's process.
        if (this.written)
            this.batch.spare = new Uint8Array(this.written.buffer);
        this.written = batch;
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
    }
}

// Batches kept as Blobs, which the browser may hold outside the heap; joined
// into one only when all of them passed. Where there is no spool, this is
// where a download's memory goes: the page states the need beforehand.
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

// A spool file written in batches: one crossing into the browser per batch.
class BatchedSink {
    constructor(inner) {
        this.inner = inner;
        this.batch = new Batch();
    }
    async write(bytes) {
        await this.batch.write(bytes, batch => this.inner.write(batch));
    }
    async close() {
        if (this.batch.size)
            await this.inner.write(this.batch.take());
        await this.inner.close();
    }
    async abort() {
        this.batch = new Batch();
        await this.inner.abort();
    }
}

// The first pass of opening through the picker: every piece is decrypted
// and checked, and nothing kept.
const discard = {
    async write() {},
    async close() {},
    async abort() {},
};

// pass: 'check' for the first pass of opening through the picker, 'write'
// for the one that delivers.
function progressReporter(pass) {
    let reported = -Infinity;
    let reportedAt = -Infinity;
    return (done, total) => {
        const now = performance.now();
        if ((done - reported >= progressStep && now - reportedAt >= progressInterval) || done === total) {
            reported = done;
            reportedAt = now;
            post({type: 'progress', pass, done, total});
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

// Where a result that goes out as a download is written: the spool where
// there is one, else memory.
async function downloadSink(resultName) {
    if (canSpool())
        return new BatchedSink(await SpoolSink.create((file, spool) => post({type: 'result', blob: file, name: resultName, spool})));
    return new BlobSink(blob => post({type: 'result', blob, name: resultName, spool: null}));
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
        post({type: 'failed', job, kind, name: error && error.name, message: String((error && error.message) || error)});
    } finally {
        controller = null;
        answerDestination = null;
    }
}

// Found once, before the first job: whether results can be spooled.
const started = startSpool();

const handlers = {
    // Through the picker, every piece is decrypted and checked in a first
    // pass that keeps nothing, and only then is the user asked where to save:
    // the picker empties the file it is given, so a damaged file must be
    // found before that, not while writing over a file the user had. The
    // second pass writes. A download needs no first pass: nothing reaches
    // the browser's downloads before the last piece has passed.
    open(message) {
        return run('open', async (signal, track) => {
            await started;
            await clearSpool();
            const file = await readableSource(message.file, message.id, post);
            const unlocked = await unlockSealed(file, message.phrase, {signal});
            let sink;
            if (message.pick) {
                await openSealed(file, message.phrase, discard,
                                 {onProgress: progressReporter('check'), signal, unlocked});
                post({type: 'verified'});
                sink = track(new FileSink(await destinationChosen(signal)));
            } else {
                sink = track(await downloadSink(message.resultName));
            }
            await openSealed(file, message.phrase, sink, {onProgress: progressReporter('write'), signal, unlocked});
        });
    },
    destination(message) {
        if (answerDestination)
            answerDestination(message.handle);
    },
    seal(message) {
        return run('seal', async (signal, track) => {
            await started;
            await clearSpool();
            const file = await readableSource(message.file, message.id, post);
            const options = {...message.options, program: message.withProgram ? stubBytes() : new Uint8Array(0)};
            const sink = track(message.handle ? new FileSink(message.handle) : await downloadSink(message.resultName));
            await sealStrong(file, options, sink, {onProgress: progressReporter('write'), signal});
        });
    },
    cancel() {
        if (controller)
            controller.abort();
    },
    block: blockArrived,
    // The page has let a download's spool file go.
    release(message) {
        return releaseSpool(message.spool);
    },
};

self.onmessage = event => {
    const handler = handlers[event.data && event.data.op];
    if (handler)
        handler(event.data);
};

started.then(spool => post({type: 'ready', spool}));
