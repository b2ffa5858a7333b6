// Every name goes to the system in UTF-16: through the ANSI calls a name the
// system's code page lacks characters for would reach another file, or none.
#include "sealer/FileAccess.h"

#include <errno.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/win32/Utf16Text.h"
#include "support/MFileStream.h"
#include "support/VMException.h"

namespace zub {

using platform::Utf16;

int AccessFile(const char* path, int mode) {
    return _waccess(Utf16(path).c_str(), mode) == 0 ? 0 : errno;
}

bool EntryExists(const char* path) {
    return AccessFile(path, 0) == 0;
}

bool IsLinkReplacedItself(const char*) {
    return false;
}

bool QueryFileSize(const char* path, uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data))
        return false;
    size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    return true;
}

namespace {

// Creates an empty file of a new name in target's folder.
bool CreateFileBeside(const char* target, MString& path) {
    // UTF-8 never holds a separator byte inside a character.
    std::string text = target;
    size_t separator = text.find_last_of("\\/:");
    std::string folder = separator == std::string::npos ? "." : text.substr(0, separator + 1);
    wchar_t temporary[MAX_PATH];
    if (!GetTempFileNameW(Utf16(folder.c_str()).c_str(), L"zub", 0, temporary))
        return false;
    std::string created;
    if (!platform::Utf8(temporary, wcslen(temporary), created)) {
        DeleteFileW(temporary);
        return false;
    }
    path.Assign(created.c_str());
    return true;
}

// A virus scanner or an indexer opens a file the moment it is closed or
// replaced and holds it for a moment; the move then fails with a sharing
// violation or access denied. It is tried again over about a second before
// the run fails.
const int kMoveAttempts = 20;
const DWORD kMoveRetryDelay = 50;  // milliseconds

bool MoveIntoPlace(const char* source, const char* target) {
    std::wstring from = Utf16(source), to = Utf16(target);
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == kMoveAttempts)
            return false;
        Sleep(kMoveRetryDelay);
    }
}

// How the stream that writes the file opens it: created or truncated,
// nobody else may open it meanwhile.
const int kCreateFlags = OpenCreate | DenyReadWrite | OpenWrite;

}  // namespace

// A named file, written through a stream of the support library.
struct PendingFile::Held {
    MString path;
    MFileStream stream;
    bool committed = false;
};

PendingFile::PendingFile() : held_(new Held) {}

PendingFile::~PendingFile() {
    held_->stream.Close();
    if (!held_->committed && held_->path.GetLength() > 0)
        DeleteFileW(Utf16(held_->path.GetText()).c_str());
}

bool PendingFile::Create(const char* target, int& error) {
    if (!CreateFileBeside(target, held_->path)) {
        error = errno;
        return false;
    }
    try {
        held_->stream.Open(held_->path.GetText(), kCreateFlags);
        return true;
    } catch (VMFileException* e) {
        error = e->systemError;
        delete e;
        return false;
    }
}

bool PendingFile::Write(const void* bytes, int size, int& error) {
    try {
        held_->stream.Write(bytes, size);
        return true;
    } catch (VMFileException* e) {
        error = e->systemError;
        delete e;
        return false;
    }
}

// The move at the end writes the file through.
void PendingFile::StartWriteBack() {}

bool PendingFile::Commit(const char* target, uint64_t written, int& error) {
    uint64_t size = 0;
    if (!held_->stream.Close() || !QueryFileSize(held_->path.GetText(), size)) {
        error = errno;
        return false;
    }
    if (size != written) {
        error = 0;
        return false;
    }
    if (!MoveIntoPlace(held_->path.GetText(), target)) {
        error = errno;
        return false;
    }
    held_->committed = true;
    return true;
}

}  // namespace zub
