// The spool: where the engine offers the origin-private file system to this
// Worker, a result that goes out as a download is written there and handed to
// the page as the disk-backed File, so the browser never holds it in memory.
// Found by trying, not assumed: Chromium refuses the file system to a page
// opened from disk, and WebKitGTK has none.
//
// A decrypted spool must not outlive the page's next load. Every spool file
// lives in one folder, and each is guarded by a Web Lock named after it, held
// by the Worker that wrote it until the page lets the result go (or until
// the page goes: a page's locks die with it). So when the Worker starts, on
// every load, and again when a job starts, it asks for the lock of every
// spool file not its own and removes the file as soon as it gets the lock:
// at once for what a closed page left behind, a moment later for the page
// this one replaced (whose Worker may still be ending), and only once it is
// let go for a result another open page is still handing over. Where the
// engine has no Web Locks, nothing can tell the other page's files apart and
// all go at once.

const folderName = 'zub-spool';
const lockPrefix = 'zub-spool:';

let folder = null;  // the spool folder, once found usable
const held = new Map();  // spool file name -> releases its lock

function hasLocks() {
    return typeof navigator.locks === 'object' && navigator.locks !== null &&
        typeof navigator.locks.request === 'function';
}

// Resolves once the lock is held; -> a function that releases it. Where the
// engine refuses locks here, the file goes unguarded: the spool still works.
function holdLock(name) {
    if (!hasLocks())
        return Promise.resolve(() => {});
    return new Promise(resolve => {
        navigator.locks.request(lockPrefix + name, () => new Promise(release => resolve(release)))
            .catch(() => resolve(() => {}));
    });
}

const removing = new Set();  // spool files waiting for their lock

const pause = milliseconds => new Promise(resolve => setTimeout(resolve, milliseconds));

// Removes a spool file, trying again for a while: a page left while its
// Worker wrote gives up its lock before the browser lets go of the file's
// access handle (Chromium from HTTPS refused the removal then, and the spool
// outlived the next load).
async function removeEntry(name) {
    for (let wait = 50; ; wait *= 2) {
        try {
            await folder.removeEntry(name);
            return;
        } catch (error) {
            if ((error && error.name === 'NotFoundError') || wait > 6400)
                return;
        }
        await pause(wait);
    }
}

function removeWhenFree(name) {
    const remove = () => removeEntry(name);
    if (!hasLocks())
        return remove();
    if (removing.has(name))
        return Promise.resolve();
    removing.add(name);
    // Not awaited by the caller beyond this: the lock may be another page's for a long time.
    navigator.locks.request(lockPrefix + name, remove)
        .catch(remove)
        .finally(() => removing.delete(name));
    return Promise.resolve();
}

// Removes every spool file but this Worker's own, each once its lock is free.
export async function clearSpool() {
    if (!folder)
        return;
    const names = [];
    for await (const name of folder.keys())
        names.push(name);
    for (const name of names) {
        if (!held.has(name))
            await removeWhenFree(name);
    }
}

// Finds whether the spool works here (a file can be made and written), and
// clears what earlier loads left. -> true when results can be spooled.
export async function startSpool() {
    try {
        const root = await navigator.storage.getDirectory();
        const found = await root.getDirectoryHandle(folderName, {create: true});
        const probe = await found.getFileHandle('probe', {create: true});
        const usable = typeof probe.createSyncAccessHandle === 'function' || typeof probe.createWritable === 'function';
        await found.removeEntry('probe');
        folder = usable ? found : null;
    } catch {
        folder = null;
    }
    await clearSpool().catch(() => {});
    return folder !== null;
}

export function canSpool() {
    return folder !== null;
}

// Lets a spool file go: its lock released, the file removed.
export async function releaseSpool(name) {
    const release = held.get(name);
    held.delete(name);
    if (release)
        release();
    if (folder)
        await folder.removeEntry(name).catch(() => {});
}

// Writes a result into a new spool file, batch by batch, through a
// synchronous access handle where the engine has one (a Worker's fastest
// way), else a writable stream. On close hands `onClosed` the disk-backed
// File and the spool file's name; abort() removes the file.
export class SpoolSink {
    constructor(name, handle, onClosed) {
        this.name = name;
        this.handle = handle;
        this.onClosed = onClosed;
        this.access = null;
        this.writable = null;
        this.at = 0;
    }
    static async create(onClosed) {
        const name = `${Date.now().toString(36)}-${crypto.getRandomValues(new Uint32Array(2)).join('-')}`;
        held.set(name, await holdLock(name));
        try {
            const handle = await folder.getFileHandle(name, {create: true});
            const sink = new SpoolSink(name, handle, onClosed);
            if (typeof handle.createSyncAccessHandle === 'function')
                sink.access = await handle.createSyncAccessHandle();
            else
                sink.writable = await handle.createWritable();
            return sink;
        } catch (error) {
            await releaseSpool(name);
            throw error;
        }
    }
    async write(bytes) {
        if (this.access) {
            for (let rest = bytes; rest.length;) {
                const written = this.access.write(rest, {at: this.at});
                if (!written)
                    throw new Error('the browser\'s storage took nothing more');
                this.at += written;
                rest = rest.subarray(written);
            }
        } else {
            await this.writable.write(bytes);
        }
    }
    async close() {
        if (this.access) {
            this.access.flush();
            this.access.close();
            this.access = null;
        } else {
            await this.writable.close();
            this.writable = null;
        }
        this.onClosed(await this.handle.getFile(), this.name);
    }
    async abort() {
        try {
            if (this.access)
                this.access.close();
            else if (this.writable)
                await this.writable.abort();
        } catch {
            // The file goes all the same.
        }
        this.access = this.writable = null;
        await releaseSpool(this.name);
    }
}
