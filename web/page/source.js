// The chosen file as the Worker reads it. Some engines refuse every Blob read
// in a Worker whose origin is opaque: WebKit, for a page opened from disk,
// gives its blob: Worker the origin "null", and there even a Blob the Worker
// made itself fails with NotReadableError ("The I/O read operation failed"),
// while the page's own thread reads the same File and reads Blobs the Worker
// made. Whether the Worker can read is found by trying one byte of the file;
// where it cannot, the page reads each block for it and hands the bytes over
// (transferred, not copied). The stand-in has the shape the format code uses:
// size and slice(start, end).arrayBuffer(). The format code asks for at most
// two blocks at a time, so memory stays flat either way.

let nextRequest = 1;
const waiting = new Map();  // request -> {resolve, reject}

// The page's answer to a read: {request, buffer} or {request, message}.
export function blockArrived(message) {
    const pending = waiting.get(message.request);
    if (!pending)
        return;
    waiting.delete(message.request);
    if (message.buffer)
        pending.resolve(message.buffer);
    else
        pending.reject(Object.assign(new Error(message.message || 'the file could not be read'), {name: 'NotReadableError'}));
}

class ReadThroughPage {
    constructor(post, id, size, start = 0, end = size) {
        this.post = post;
        this.id = id;
        this.start = start;
        this.end = end;
        this.size = end - start;
    }
    // Blob.slice's rules: negative offsets count from the end, both are clamped.
    slice(start = 0, end = this.size) {
        const at = value => Math.min(Math.max(value < 0 ? this.size + value : value, 0), this.size);
        const from = at(start);
        return new ReadThroughPage(this.post, this.id, this.size, this.start + from,
                                   this.start + Math.max(from, at(end)));
    }
    arrayBuffer() {
        const request = nextRequest++;
        return new Promise((resolve, reject) => {
            waiting.set(request, {resolve, reject});
            this.post({type: 'read', request, id: this.id, start: this.start, end: this.end});
        });
    }
}

// -> `file` itself where this Worker can read it, else a stand-in that has
// the page read it (`id` names the file to the page; `post` sends to it).
export async function readableSource(file, id, post) {
    try {
        await file.slice(0, Math.min(1, file.size)).arrayBuffer();
        return file;
    } catch {
        return new ReadThroughPage(post, id, file.size);
    }
}
