#include "MFileStream.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>

#include "VMException.h"
#include "platform/SharedFile.h"

namespace zub {

// The word each message starts with, by cause.
static const char* OperationWord(int cause) {
    static const char* const words[] = {"", "open", "read", "write", "seek", "getpos"};
    return words[cause];
}

MFileStream::MFileStream() : file(nullptr), openFlags(0) {}

MFileStream::~MFileStream() {
    Close();
}

int MFileStream::Open(const char* name, int flags) {
    if (file)
        Close();
    openFlags = flags;
    fileName.Assign(name);
    file = OpenWith(flags);
    // Keeping an existing file or else creating one: when there was nothing
    // to keep, the second attempt creates it.
    if (!file && (flags & OpenCreate) && (flags & OpenKeepExisting))
        file = OpenWith(flags & ~OpenKeepExisting);
    if (!file)
        RaiseNamed(CauseOpen, errno);
    return 1;
}

int MFileStream::Close() {
    if (!file)
        return 1;
    int result = fclose(file);
    file = nullptr;
    return result == 0 ? 1 : 0;
}

int MFileStream::Read(void* buffer, int size, int reserved) {
    (void)reserved;
    RequireOpen(CauseRead);
    if (size < 0)
        size = 0;
    int n = (int)fread(buffer, 1, (size_t)size, file);
    if (n >= size)
        return n;
    if (ferror(file))
        RaiseNamed(CauseRead, errno);
    if (openFlags & ReadFully)
        RaiseNamed(CauseRead, 0);  // the file ended early: no system error
    return n;
}

int MFileStream::Write(const void* buffer, int size) {
    RequireOpen(CauseWrite);
    if (size < 0)
        size = 0;
    int n = (int)fwrite(buffer, 1, (size_t)size, file);
    if (n < size)
        RaiseNamed(CauseWrite, errno);
    return n;
}

int MFileStream::Seek(int offset, int origin) {
    RequireOpen(CauseSeek);
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2)
        return 0;
    if (fseek(file, offset, whence[origin]) != 0)
        RaiseNamed(CauseSeek, errno);
    return 1;
}

int MFileStream::GetPosition() {
    RequireOpen(CauseGetPosition);
    int64_t position = ftell(file);
    int error = errno;
    if (position >= 0 && position <= INT32_MAX)
        return (int)position;
    // A 64-bit host can be further into a file than the position we report
    // can say; that is a failed query, not a position to cut.
    if (position > INT32_MAX)
        error = EOVERFLOW;
    errorText.Format("%s Error (%s): %s", OperationWord(CauseGetPosition), strerror(error),
                     fileName.GetText());
    Raise(CauseGetPosition, error);
}

int MFileStream::GetLength() {
    int position = GetPosition();
    Seek(0, 2);
    int length = GetPosition();
    Seek(position, 0);
    return length;
}

FILE* MFileStream::OpenWith(int flags) {
    OpenMode mode = DeriveOpenMode(flags);
    return platform::OpenSharedFile(fileName.GetText(), mode.text, mode.shareMode);
}

void MFileStream::RequireOpen(int cause) {
    if (file)
        return;
    errorText.Format("%s Error.", OperationWord(cause));
    Raise(cause, EBADF);
}

void MFileStream::RaiseNamed(int cause, int error) {
    errorText.Format("%s Error : %s", OperationWord(cause), fileName.GetText());
    Raise(cause, error);
}

void MFileStream::Raise(int cause, int error) {
    throw new VMFileException(cause, serial, errorText.GetText(), error);
}

}  // namespace zub
