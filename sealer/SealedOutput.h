// The sealed file while it is written. The bytes go to a temporary file in
// the target's directory, and only a complete file, closed without error,
// takes the target's place: a failed run leaves neither a truncated sealed
// file nor a damaged file the user agreed to replace.
//
// Failures raise VMFileException* as a file stream on the target itself
// would, with messages that name the target, never the temporary file.
#pragma once

#include <stdint.h>

#include "sealer/FileAccess.h"
#include "support/MFileStream.h"
#include "support/MString.h"

namespace zub {

class SealedOutput {
public:
    // The pending file goes with the object unless Commit succeeded.
    explicit SealedOutput(const char* target);

    // First checks that the target can be replaced as a stream creating it
    // would open it (a read-only or locked file and a directory fail with
    // "open Error : <target>"), then creates the pending file.
    void Open();
    void Write(const void* bytes, int size);
    // A hint that what is written so far may go to the disk.
    void StartWriteBack() { m_pending.StartWriteBack(); }
    // Moves the pending file to the target once it holds every byte
    // written. A failed close (the last buffered bytes not written) or move
    // is a write failure.
    void Commit();

    SealedOutput(const SealedOutput&) = delete;
    SealedOutput& operator=(const SealedOutput&) = delete;

private:
    void CheckTargetReplaceable();
    // error: the C library's error number, 0 when the system reported none.
    [[noreturn]] void Fail(int cause, int error);

    MString m_target;
    PendingFile m_pending;
    uint64_t m_written;
};

}  // namespace zub
