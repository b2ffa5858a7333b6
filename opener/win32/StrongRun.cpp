// A decryption run's own steps for a file in the strong format: the key
// derived and the phrase checked, then each piece opened and written. The
// run around them (temporary file, progress window, replacing the target)
// is the one both formats share.
#include <stdlib.h>
#include <string.h>

#include "ProgressWindow.h"
#include "StubContext.h"
#include "platform/win32/ProgressPump.h"

namespace zub {

namespace {

const int kCodeKeyFailed = 101;  // the code of the classic run's key step

struct Unlocking {
    StrongReader* reader;
    const char* phrase;
    StrongStatus status;
};

DWORD WINAPI Unlock(void* context) {
    Unlocking* unlocking = (Unlocking*)context;
    unlocking->status =
        unlocking->reader->Unlock((const uint8_t*)unlocking->phrase, (uint32_t)strlen(unlocking->phrase));
    return 0;
}

}  // namespace

// The derivation takes a second or more: the progress window is up and
// answers meanwhile. A wrong phrase is known here, before any output exists.
bool StubContext::UnlockStrong() {
    HWND progress = OpenProgressWindow(instance);
    Unlocking unlocking = {&strong, phrase, kStrongBadRequest};
    RunBesideWindows(Unlock, &unlocking);
    if (unlocking.status != kStrongOk)
        ShowErrorNumber(unlocking.status == kStrongWrongPhrase ? kTextWrongPhrase : kTextInitFailed,
                        kCodeKeyFailed);
    DestroyWindow(progress);  // nothing happens when it could not be created
    return unlocking.status == kStrongOk;
}

// Piece after piece in file order. After the check has passed, a piece that
// fails its tag was changed after sealing: the file is damaged, and nothing
// of it is kept.
bool StubContext::CopyStrongPayload(HANDLE output) {
    uint8_t* piece = (uint8_t*)malloc(kStrongSealedPiece);
    StubText failure = piece && SeekSelf(strong.PieceOffset(0)) ? kNoText : kTextReadFailed;
    // Full pieces until the final one, which holds the last 0 to 65535 bytes.
    uint64_t left = strong.Trailer().plainLength;
    for (uint64_t i = 0; failure == kNoText; ++i, left -= kStrongPiece) {
        DWORD plain = left < kStrongPiece ? (DWORD)left : kStrongPiece, sealed = plain + kStrongTagSize, done;
        if (!ReadFile(selfFile, piece, sealed, &done, NULL) || done != sealed)
            failure = kTextReadFailed;
        else if (strong.OpenPiece(i, piece, piece) != kStrongOk)
            failure = kTextFileDamaged;
        else if (plain && (!WriteFile(output, piece, plain, &done, NULL) || done != plain))
            failure = kTextWriteFailed;
        else if (plain < kStrongPiece)
            break;
        PumpMessages();
    }
    if (piece)
        SecureZero(piece, kStrongSealedPiece);
    free(piece);
    if (failure != kNoText)
        ShowErrorText(failure, savePath);  // only the write failure's text names the path
    return failure == kNoText;
}

}  // namespace zub
