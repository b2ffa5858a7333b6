// The sealed file while it is written. The bytes go to a temporary file in
// the target's directory, and only a complete file, closed without error,
// takes the target's place: a failed run leaves neither a truncated sealed
// file nor a damaged file the user agreed to replace.
//
// Failures raise VMFileException* as a file stream on the target itself
// would, with messages that name the target, never the temporary file.
#pragma once

#include <stdint.h>

#include "support/MFileStream.h"
#include "support/MString.h"

namespace zub {

class SealedOutput {
public:
    explicit SealedOutput(const char* target);
    // Deletes the temporary file unless Commit succeeded.
    ~SealedOutput();

    // First checks that the target can be replaced as a stream creating it
    // would open it (a read-only or locked file and a directory fail with
    // "open Error : <target>"), then creates the temporary file.
    void Open();
    void Write(const void* bytes, int size);
    // Closes the temporary file and moves it to the target. A failed close
    // (the last buffered bytes not written) or move is a write failure. The
    // closed file must hold every byte written: some run-time libraries lose
    // the last buffered bytes on a full disk and still report a good close.
    void Commit();

    SealedOutput(const SealedOutput&) = delete;
    SealedOutput& operator=(const SealedOutput&) = delete;

private:
    void CheckTargetReplaceable();
    // error: the C library's error number, 0 when the system reported none.
    [[noreturn]] void Fail(int cause, int error);

    MString m_target;
    MString m_temporary;
    MFileStream m_stream;
    uint64_t m_written;
    bool m_committed;
};

}  // namespace zub
