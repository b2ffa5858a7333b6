// The page: opening a sealed file and sealing one, in the browser alone. The
// work itself runs in a Worker (worker.js); this part reads the form, shows
// the stored name and hint, asks where to save and reports the outcome in
// #status, whose data-state scripts and tests rely on.
import {decodeCp932, encodeCp932} from '../src/cp932.js';
import {checkSealPhrase, openPhraseBytes, withCrLf} from '../src/phrase.js';
import {HINT_PREFIX, MAX_HINT_BYTES, inspectSealed, unixMsFromFiletime} from '../src/sealed.js';
import {downloadName, safeStoredName, sealedFileName} from './names.js';
import {Saving, fitsInMemory, formatBytes, memoryNeed, sealedSize} from './saving.js';
import {languageCode, textsFor} from './texts.js';

const texts = textsFor(navigator.language);
const byId = id => document.getElementById(id);
const canPick = typeof window.showSaveFilePicker === 'function';
// Windows counts 100-nanosecond steps from 1601; JavaScript milliseconds from 1970.
const fileTimeAt1970 = 116444736000000000n;

let worker = null;
let saving = null;     // reads for the Worker, downloads, the question before leaving
let canSpool = null;   // whether the Worker keeps downloads on disk; null until it says
let inspected = null;  // {file, info} of the file to open, once it was read as sealed
let job = null;        // {kind:'open'|'seal', resultName}

function setStatus(state, text) {
    const status = byId('status');
    status.dataset.state = state;
    status.textContent = text;
    // Brought into view once what goes with the status (a download link,
    // its button) is shown as well, in the same task.
    if (text)
        setTimeout(() => byId('feedback').scrollIntoView({block: 'nearest'}));
}

// The status, progress, Cancel and the download of an action go right below
// the buttons of the part that started it: on a phone the other part's form
// would otherwise push them off the screen (setStatus brings them into view).
function showFeedbackIn(partId) {
    const part = byId(partId);
    if (byId('feedback').parentElement !== part)
        part.append(byId('feedback'));
}

// What the phrase boxes held is gone once a job has succeeded or was cancelled.
function forgetPhrases(kind) {
    for (const id of kind === 'open' ? ['phrase'] : ['seal-phrase', 'seal-phrase-again'])
        byId(id).value = '';
}

// The stored time of the last write (a FILETIME, UTC) in the device's time
// zone; nothing for a time no file can have. The browser cannot give the
// saved file this time: it is shown so the user knows it.
function showModified(filetime) {
    const date = new Date(filetime > 0n ? unixMsFromFiletime(filetime) : NaN);
    const two = n => String(n).padStart(2, '0');
    const shown = !Number.isNaN(date.getTime()) && date.getFullYear() <= 9999;  // as zubopen --info
    byId('modified').hidden = !shown;
    byId('modified').textContent = !shown ? '' : texts.lastModified(
        [date.getFullYear(), two(date.getMonth() + 1), two(date.getDate())],
        `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`);
}

function showTexts() {
    document.documentElement.lang = languageCode(navigator.language);
    document.title = texts.title;
    for (const element of document.querySelectorAll('[data-text]'))
        element.textContent = texts[element.dataset.text];
}

function setBusy(busy) {
    byId('open').disabled = busy || !inspected;
    byId('seal').disabled = busy;
    byId('file').disabled = busy;
    byId('seal-file').disabled = busy;
    byId('cancel').hidden = !busy;
    byId('progress').hidden = !busy;
    if (busy)
        byId('progress').removeAttribute('value');
    byId('save').hidden = true;
}

function startWorker() {
    const source = new Blob([ZUB_WORKER_SOURCE], {type: 'text/javascript'});
    const url = URL.createObjectURL(source);
    worker = new Worker(url);
    saving = new Saving(worker);
    worker.onmessage = event => onWorkerMessage(event.data);
    worker.onerror = event => {
        event.preventDefault();
        finish('error', String(event.message || texts.readFailed));
    };
}

function finish(state, text) {
    job = null;
    saving.endJob();
    setBusy(false);
    setStatus(state, text);
}

const failureStates = {
    'wrong-phrase': ['wrong-phrase', () => texts.wrongPhrase],
    'damaged': ['damaged', () => texts.damaged],
    'not-sealed': ['not-sealed', () => texts.notSealed],
};

function onWorkerMessage(message) {
    if (message.type === 'read')
        return saving.serveRead(message);
    if (message.type === 'ready') {
        canSpool = message.spool;
        return showMemoryNeeds();
    }
    if (!job)
        return;
    switch (message.type) {
        case 'progress':
            byId('progress').max = message.total || 1;
            byId('progress').value = message.done;
            if (message.pass !== job.pass) {
                job.pass = message.pass;
                setStatus('working', message.pass === 'check' ? texts.checking
                                     : job.kind === 'open' ? texts.decrypting : texts.encrypting);
            }
            break;
        case 'verified':
            byId('save').hidden = false;
            byId('save').disabled = false;
            setStatus('verified', texts.verified);
            break;
        case 'result':
            saving.handOver(message, byId('download'));
            break;
        case 'done':
            forgetPhrases(job.kind);
            // Through the picker the file has been closed; a download has only been handed over.
            if (saving.handingOver) {
                finish('handed-over', job.kind === 'open' ? texts.handedOver(job.resultName)
                                                          : texts.sealedHandedOver(job.resultName));
                byId('download-done').hidden = false;
            } else {
                const name = job.pickedName || job.resultName;
                finish('done', job.kind === 'open' ? texts.saved(name) : texts.sealed(name));
            }
            break;
        case 'failed': {
            // A file the picker named was emptied when it was chosen, and stays so.
            const emptied = job.pickedName ? '\n' + texts.pickedEmptied(job.pickedName) : '';
            if (message.kind === 'cancelled') {
                forgetPhrases(job.kind);
                finish(inspected ? 'ready' : 'error', emptied ? texts.cancelledShort + emptied : texts.cancelled);
            } else if (failureStates[message.kind]) {
                const [state, text] = failureStates[message.kind];
                finish(state, text() + emptied);
            } else {
                const text = job.kind === 'open' ? texts.writeFailed(message.message) : texts.sealFailed;
                // Where a download is held in memory, running short of it is the likely cause.
                const memory = !job.pickedName && canSpool === false && /memory|allocat|RangeError|QuotaExceeded/i.test(
                    `${message.name} ${message.message}`) ? '\n' + texts.outOfMemory : '';
                finish('error', `${text}${job.kind === 'seal' ? '\n' + message.message : ''}${emptied}${memory}`);
            }
            break;
        }
    }
}

// The stored hint stays in #hint, for scripts; the visible box shows the
// Japanese heading line the sealers store at its head in the page's
// language ("Hint:" in English), the rest as stored.
function showHint(hint) {
    byId('hint').textContent = decodeCp932(hint);
    const heading = hint.length >= HINT_PREFIX.length && HINT_PREFIX.every((byte, i) => hint[i] === byte);
    byId('hint-shown').textContent =
        heading ? `${texts.hintHeading}\r\n${decodeCp932(hint.subarray(HINT_PREFIX.length))}` : decodeCp932(hint);
}

// The name the result is offered under: the stored name made safe as zubopen
// makes it, then fitted for browsers and Windows (downloadName).
function resultNameOf(info) {
    return downloadName(decodeCp932(safeStoredName(info.name)));
}

async function onFileChosen() {
    inspected = null;
    showFeedbackIn('open-part');
    byId('open-memory').hidden = true;
    byId('name').textContent = '';
    showModified(0n);
    showHint(new Uint8Array(0));
    byId('open').disabled = true;
    byId('download').hidden = true;
    const file = byId('file').files[0];
    if (!file)
        return;
    try {
        const info = await inspectSealed(file);
        byId('name').textContent = decodeCp932(info.name);
        showModified(info.lastWriteTime);
        showHint(info.hint);
        inspected = {file, info};
        byId('open').disabled = false;
        setStatus('ready', texts.ready);
        showMemoryNeeds();
    } catch (error) {
        const failure = failureStates[error && error.kind];
        if (failure)
            setStatus(failure[0], failure[1]());
        else
            setStatus('error', texts.readFailed);
    }
}

function onOpen() {
    if (!inspected || job)
        return;
    showFeedbackIn('open-part');
    let phrase;
    try {
        phrase = openPhraseBytes(byId('phrase').value);  // with CR LF, as typed on Windows
    } catch (error) {
        // A phrase the sealers could never have taken cannot be the right one.
        setStatus('wrong-phrase', hasNoForm(error) ? texts.phraseNoCp932 : texts.wrongPhrase);
        return;
    }
    const need = downloadNeed(openedSize(inspected));
    if (need && !fitsInMemory(need)) {
        setStatus('error', texts.tooLargeToOpen(...formatBytes(need, texts.locale)));
        return;
    }
    job = {kind: 'open', resultName: resultNameOf(inspected.info), id: saving.startJob(inspected.file)};
    byId('download').hidden = true;
    byId('download-done').hidden = true;
    setBusy(true);
    setStatus('working', texts.decrypting);
    worker.postMessage({op: 'open', file: inspected.file, id: job.id, phrase, pick: canPick, resultName: job.resultName});
}

// The picker needs a click of its own: the one that started the key
// derivation has long expired when the phrase is found to be right.
async function onSave() {
    if (!job || job.kind !== 'open')
        return;
    let handle;
    try {
        handle = await window.showSaveFilePicker({suggestedName: job.resultName});
    } catch (error) {
        if (error && error.name === 'AbortError')
            return;  // no file chosen: the user may press Save again or cancel
        finish('error', texts.writeFailed(String(error.message || error)));
        worker.postMessage({op: 'cancel'});
        return;
    }
    byId('save').hidden = true;
    job.pickedName = handle.name;
    setStatus('working', texts.decrypting);
    worker.postMessage({op: 'destination', handle});
}

// The memory a download of `resultSize` bytes needs, where it is held in
// memory (no picker, no spool), else 0.
function downloadNeed(resultSize) {
    return canPick || canSpool ? 0 : memoryNeed(resultSize);
}

// What opening yields: the stored length, or for a classic file (which does
// not store it) its sealed part, a little more.
function openedSize({file, info}) {
    return info.contentLength ?? file.size - info.programLength;
}

// States, beside each button, the memory the chosen file's download needs,
// before anything starts.
function showMemoryNeeds() {
    const sealFile = byId('seal-file').files[0];
    for (const [id, size, tooLarge] of [
        ['open-memory', inspected && openedSize(inspected), texts.tooLargeToOpen],
        ['seal-memory', sealFile && sealedSize(sealFile.size), texts.tooLargeToSeal],
    ]) {
        const need = size === null || size === undefined ? 0 : downloadNeed(size);
        const shown = formatBytes(need, texts.locale);
        byId(id).hidden = !need;
        byId(id).textContent = !need ? '' : fitsInMemory(need) ? texts.memoryNeed(...shown) : tooLarge(...shown);
    }
}

// The user says the download finished: the page lets the result go.
function onDownloadDone() {
    const name = byId('download').textContent;
    saving.endHandOver();
    byId('download-done').hidden = true;
    if (!job)
        setStatus('done', texts.released(name));
}

function onCancel() {
    if (job)
        worker.postMessage({op: 'cancel'});
}

const phraseReasons = {
    short: () => texts.phraseShort,
    long: () => texts.phraseLong,
    'no-cp932': () => texts.phraseNoCp932,
    nul: () => texts.phraseNul,
};

// The converter names the character it has no form for.
function hasNoForm(error) {
    return Boolean(error) && typeof error === 'object' && 'character' in error;
}

function encodedOrNull(text) {
    try {
        return encodeCp932(text);
    } catch (error) {
        if (hasNoForm(error))
            return null;
        throw error;
    }
}

// The form as the sealer's options, or a message saying what to change.
function sealOptions() {
    const file = byId('seal-file').files[0];
    if (!file)
        return {problem: texts.noSealFile};
    const phraseText = withCrLf(byId('seal-phrase').value);
    const phrase = checkSealPhrase(phraseText);
    if (!phrase.ok)
        return {problem: (phraseReasons[phrase.reason] || phraseReasons.short)()};
    if (phraseText !== withCrLf(byId('seal-phrase-again').value))
        return {problem: texts.phraseMismatch};
    const name = encodedOrNull(file.name);
    if (!name)
        return {problem: texts.nameNoCp932(file.name)};
    // An empty hint box means no hint at all, heading line or not, as in
    // the sealer's dialog; the heading line does not count to the limit.
    const hintText = withCrLf(byId('seal-hint').value);
    let hint = new Uint8Array(0);
    if (hintText) {
        const typed = encodedOrNull(hintText);
        if (!typed)
            return {problem: texts.hintNoCp932};
        if (typed.length > MAX_HINT_BYTES)
            return {problem: texts.hintLong};
        const heading = byId('seal-prefix').checked ? HINT_PREFIX : new Uint8Array(0);
        hint = new Uint8Array(heading.length + typed.length);
        hint.set(heading);
        hint.set(typed, heading.length);
    }
    const exec = byId('seal-exec').checked;
    const flags = exec ? (byId('seal-ask').checked ? 3 : 1) : 0;
    const time = BigInt(file.lastModified) * 10000n + fileTimeAt1970;
    return {
        file,
        options: {name, hint, phrase: phrase.bytes, flags, creationTime: time, lastWriteTime: time},
    };
}

async function onSeal() {
    if (job)
        return;
    showFeedbackIn('seal-part');
    const {problem, file, options} = sealOptions();
    if (problem) {
        setStatus('error', problem);
        return;
    }
    const need = downloadNeed(sealedSize(file.size));
    if (need && !fitsInMemory(need)) {
        setStatus('error', texts.tooLargeToSeal(...formatBytes(need, texts.locale)));
        return;
    }
    const withProgram = !byId('seal-no-program').checked;
    const resultName = downloadName(sealedFileName(file.name, withProgram));
    let handle = null;
    if (canPick) {
        try {
            handle = await window.showSaveFilePicker({suggestedName: resultName});
        } catch (error) {
            if (error && error.name === 'AbortError')
                return;
            setStatus('error', texts.writeFailed(String(error.message || error)));
            return;
        }
    }
    job = {kind: 'seal', resultName, pickedName: handle && handle.name, id: saving.startJob(file)};
    byId('download').hidden = true;
    byId('download-done').hidden = true;
    setBusy(true);
    setStatus('working', texts.encrypting);
    worker.postMessage({op: 'seal', file, id: job.id, options, withProgram, handle, resultName});
}

function main() {
    showTexts();
    byId('download-note').hidden = canPick;
    byId('seal-ask').disabled = !byId('seal-exec').checked;
    byId('seal-exec').addEventListener('change', () => {
        byId('seal-ask').disabled = !byId('seal-exec').checked;
    });
    // Web Crypto exists only in secure contexts: a file opened from disk, or
    // HTTPS. Over plain HTTP the page can do nothing, and says why.
    if (!window.isSecureContext || !window.crypto || !window.crypto.subtle) {
        byId('no-crypto').hidden = false;
        for (const id of ['file', 'open', 'seal-file', 'seal'])
            byId(id).disabled = true;
        setStatus('error', texts.noCrypto);
        return;
    }
    startWorker();
    byId('file').addEventListener('change', onFileChosen);
    byId('open').addEventListener('click', onOpen);
    byId('save').addEventListener('click', onSave);
    byId('cancel').addEventListener('click', onCancel);
    byId('seal').addEventListener('click', onSeal);
    byId('seal-file').addEventListener('change', showMemoryNeeds);
    byId('download-done').addEventListener('click', onDownloadDone);
    setStatus('', '');
}

main();
