// One decryption attempt: payload chunks from the stub's own file into a
// temporary file beside the target, which replaces the target only after the
// last chunk has passed its check. A failed attempt leaves the target as it
// was and removes the temporary file.
#include "DecryptDialog.h"
#include "ProgressWindow.h"
#include "SafeReplace.h"
#include "StubContext.h"
#include "ZoneMark.h"
#include "cipher/SealedLayout.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"
#include "opener/TrailerCheck.h"
#include "platform/win32/ProgressPump.h"

namespace zub {

const int kCodePrepareKey = 101;

bool StubContext::CopyPayload(HANDLE output) {
    if (!SeekSelf(selfSize - PayloadDistance(trailer))) {
        ShowErrorNumber(kTextReadFailed, 0);
        return false;
    }
    int32_t remaining = (int32_t)trailer.payloadLength;
    while (remaining > 0) {
        DWORD chunk = remaining < (int32_t)kMaxChunk ? (DWORD)remaining : kMaxChunk;
        DWORD got = 0;
        if (!ReadFile(selfFile, cipherView, chunk, &got, NULL) || got != chunk) {
            ShowErrorNumber(kTextReadFailed, 0);
            return false;
        }
        uint32_t plain = DecryptChunk(chunk);
        if (plain == 0) {
            ShowErrorNumber(kTextWrongPhrase, 0);
            return false;
        }
        // A short write is as much a failure as a failed one.
        DWORD put = 0;
        if (!WriteFile(output, plainView + kChunkHeader, plain, &put, NULL) || put != plain) {
            ShowErrorText(kTextWriteFailed, savePath);
            return false;
        }
        remaining -= (int32_t)chunk;
        PumpMessages();
    }
    return true;
}

// Set once the file stands under its own name, so a replaced file's
// creation time cannot carry over. Like the times themselves, best effort.
void StubContext::RestoreTimes() {
    HANDLE file = CreateFileW(savePath, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    uint64_t creationTime = IsStrong() ? strong.Trailer().creationTime : trailer.creationTime;
    uint64_t lastWriteTime = IsStrong() ? strong.Trailer().lastWriteTime : trailer.lastWriteTime;
    FILETIME created = {(DWORD)creationTime, (DWORD)(creationTime >> 32)};
    FILETIME written = {(DWORD)lastWriteTime, (DWORD)(lastWriteTime >> 32)};
    SetFileTime(file, &created, NULL, &written);
    CloseHandle(file);
}

// Checked before anything is touched: a payload the seek cannot reach is a
// failed read, one no writer makes a damaged file. The size read at start-up
// holds: nobody may write the file while the stub has it open.
bool StubContext::PrepareClassicRun() {
    PayloadVerdict payload = CheckPayload(trailer, selfSize);
    if (payload != kPayloadSound) {
        ShowErrorNumber(payload == kPayloadOutsideFile ? kTextReadFailed : kTextFileDamaged, 0);
        return false;
    }
    // The classic engine takes the phrase from its password record, which
    // holds it only while the key is scheduled.
    SetPassword(phrase);
    bool keyed = PrepareKey();
    SecureZero(password, kPasswordRecord);
    if (!keyed) {
        ShowErrorNumber(kTextInitFailed, kCodePrepareKey);
        return false;
    }
    return true;
}

bool StubContext::DecryptFile() {
    // Either format knows the phrase is right, or has said why not, before
    // any file is created.
    if (!(IsStrong() ? UnlockStrong() : PrepareClassicRun()))
        return false;
    RestoredFile output;
    if (!TargetWritable(savePath) || !CreateBeside(savePath, output)) {
        ShowErrorText(kTextCannotOpen, savePath);
        return false;
    }
    HWND progress = OpenProgressWindow(instance);
    bool done = IsStrong() ? CopyStrongPayload(output.handle) : CopyPayload(output.handle);
    bool zoneFits = done && HoldsNamedStreams(selfFile) && HoldsNamedStreams(output.handle);
    if (!done) {
        Discard(output);
    } else if (!PutInPlace(output, savePath)) {
        ShowErrorText(kTextCannotOpen, savePath);
        done = false;
    }
    if (progress)
        DestroyWindow(progress);
    if (!done)
        return false;
    if (zoneFits)
        CopyZoneMark(modulePath, savePath);
    RestoreTimes();
    return true;
}

}  // namespace zub
