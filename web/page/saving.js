// The page's side of saving: reading the chosen file for a Worker that
// cannot (source.js), handing a result to the browser as a download, asking
// before the page is left while a job runs or a download is being handed
// over, and the memory a download needs where the Worker has no spool.

// What a download held in memory costs the browser, per byte of result and
// once: the resident growth of all the browser's processes, until the
// download was complete, for 1 GiB each way (sealing, opening) on the
// download path without a spool, measured once per engine: Chromium 156
// from disk +1132 / +843 MiB, WebKitGTK 2.50 from disk +1500 / +2086 MiB,
// Firefox ESR 153 with its private file system off (as in a private window)
// +2069 / +2084 MiB. The largest, about 2.04 bytes a byte, with room to
// spare. The page states this need before it starts; large_test.py checks
// it against Chromium's growth.
export const MEMORY_PER_BYTE = 2.2;
export const MEMORY_ONCE = 256 * 1024 * 1024;

export function memoryNeed(resultSize) {
    return Math.ceil(resultSize * MEMORY_PER_BYTE + MEMORY_ONCE);
}

// The device's memory where the engine tells it (navigator.deviceMemory, in
// GB, rounded down, at most 8): a need above it cannot be met. Elsewhere
// nothing is known, and only the stated need warns.
export function deviceMemory() {
    const gigabytes = Number(navigator.deviceMemory);
    return gigabytes > 0 ? gigabytes * 1024 * 1024 * 1024 : null;
}

export function fitsInMemory(need) {
    const device = deviceMemory();
    return device === null || need <= device;
}

// What a sealed result of a file of `size` bytes comes to, the program in
// front and the texts at the end counted generously.
export function sealedSize(size) {
    return size + Math.ceil(size / 65536 + 1) * 16 + 1024 * 1024;
}

// -> [the count grouped as the language writes it, the size in short], as
// the texts state a need: "about 2,625,000,000 bytes (2.6 GB)".
export function formatBytes(bytes, locale) {
    const units = [[1e9, 'GB'], [1e6, 'MB'], [1e3, 'kB'], [1, 'B']];
    const [scale, unit] = units.find(([s]) => bytes >= s) || units[3];
    return [bytes.toLocaleString(locale), `${(bytes / scale).toFixed(scale === 1 ? 0 : 1)} ${unit}`];
}

function askFirst(event) {
    event.preventDefault();
    // Older engines ask only when a value is returned.
    event.returnValue = '';
    return '';
}

export class Saving {
    constructor(worker) {
        this.worker = worker;
        this.files = new Map();  // job id -> the File the Worker reads through the page
        this.nextId = 1;
        this.running = false;
        this.handedOver = null;  // {url, spool} of the download being handed over
        this.asking = false;
    }

    // The question before leaving is asked from the start of a job until its
    // end, and after a job that handed a download over until the user says
    // the download finished or starts another job: a page cannot see a
    // download end, and closing it sooner can cut the download short.
    // The handler is added only while it is needed, since its mere presence
    // keeps some engines from caching the page.
    updateQuestion() {
        const ask = this.running || this.handedOver !== null;
        if (ask !== this.asking)
            (ask ? addEventListener : removeEventListener)('beforeunload', askFirst);
        this.asking = ask;
    }

    // -> the id the job's file goes by when the Worker asks the page to read it.
    startJob(file) {
        this.endHandOver();
        const id = this.nextId++;
        this.files.set(id, file);
        this.running = true;
        this.updateQuestion();
        return id;
    }

    endJob() {
        this.files.clear();
        this.running = false;
        this.updateQuestion();
    }

    // A block of the job's file for the Worker, its buffer transferred.
    async serveRead(message) {
        const file = this.files.get(message.id);
        try {
            if (!file)
                throw new Error('the job has ended');
            const buffer = await file.slice(message.start, message.end).arrayBuffer();
            this.worker.postMessage({op: 'block', request: message.request, buffer}, [buffer]);
        } catch (error) {
            this.worker.postMessage({op: 'block', request: message.request, message: String(error.message || error)});
        }
    }

    // Hands the result to the browser as a download through `link`.
    handOver(message, link) {
        this.endHandOver();
        const url = URL.createObjectURL(message.blob);
        this.handedOver = {url, spool: message.spool};
        this.updateQuestion();
        link.href = url;
        link.download = message.name;
        link.textContent = message.name;
        link.hidden = false;
        link.click();
    }

    get handingOver() {
        return this.handedOver !== null;
    }

    // The user said the download finished, or started something else: the
    // page lets the result go (its spool file removed at once).
    endHandOver() {
        if (!this.handedOver)
            return;
        const {url, spool} = this.handedOver;
        this.handedOver = null;
        URL.revokeObjectURL(url);
        if (spool)
            this.worker.postMessage({op: 'release', spool});
        this.updateQuestion();
    }
}
