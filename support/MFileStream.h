// A buffered file with a sharing mode, chosen by a flag word (OpenMode.h).
// Every failure raises a VMFileException* that the caller deletes.
#pragma once

#include <stdio.h>

#include "MStream.h"
#include "MString.h"
#include "OpenMode.h"

namespace zub {

class MFileStream : public MStream {
public:
    MFileStream();
    ~MFileStream() override;

    // Closes a file still open first; returns 1 or raises (CauseOpen), the
    // stream then being closed.
    int Open(const char* name, int flags);
    // 1, or 0 when closing reported an error; never raises.
    int Close();
    // Raises (CauseRead) on an error, or on a short read under ReadFully; the
    // bytes read stay in buffer either way.
    int Read(void* buffer, int size, int reserved) override;
    // Raises (CauseWrite) unless all bytes were written.
    int Write(const void* buffer, int size) override;
    // origin 0 start, 1 current, 2 end: 1, or raises (CauseSeek). Any other
    // origin: 0, nothing moves.
    int Seek(int offset, int origin);
    // Raises (CauseGetPosition), also for a position beyond 32 bits.
    int GetPosition();
    // Restores the position afterwards, unless a step raises.
    int GetLength();

    bool IsOpen() const { return file != nullptr; }
    int GetOpenFlags() const { return openFlags; }
    // The name of the last Open, kept after a failed one.
    const MString& GetFileName() const { return fileName; }
    // The message of the latest failure.
    const MString& GetErrorText() const { return errorText; }

private:
    FILE* OpenWith(int flags);
    void RequireOpen(int cause);
    // error: the C library's error number, 0 when the system reported none.
    [[noreturn]] void RaiseNamed(int cause, int error);
    [[noreturn]] void Raise(int cause, int error);

    FILE* file;
    int openFlags;
    MString fileName;
    MString errorText;
};

}  // namespace zub
