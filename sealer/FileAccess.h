// File system services of the sealer beyond the file stream: access tests,
// the size of a file, and the file a sealed file is written to before it
// takes its place.
#pragma once

#include <stdint.h>

#include <memory>

namespace zub {

// The run-time library's access test: mode 0 existence, 4 reading. Returns 0
// when granted, otherwise the error number (ENOENT, EACCES ...).
int AccessFile(const char* path, int mode);

// The size of a file in bytes, beyond 4 GiB as well; false when it cannot be
// read.
bool QueryFileSize(const char* path, uint64_t& size);

// Whether anything is at path that a new file there would replace: a file,
// a folder, or a symbolic link, even one that leads nowhere.
bool EntryExists(const char* path);

// Whether the entry at path is a symbolic link that the sealed file replaces
// as itself (Linux): what it leads to is never written, so never tested for
// writing either. The Windows sealer tests every target as a stream opens it.
bool IsLinkReplacedItself(const char* path);

// The file a sealed file is written to in its target's folder before it
// takes the target's place. Gone with the object unless Commit moved it
// there. Failures give the C library's error number, 0 when the system gave
// none.
class PendingFile {
public:
    PendingFile();
    ~PendingFile();

    // Creates it beside target, with a name no other file has (or none).
    // False when the folder does not allow it or the target's name is
    // longer than the folder allows.
    bool Create(const char* target, int& error);
    bool Write(const void* bytes, int size, int& error);
    // Starts the disk writes of what it holds so far, where the platform
    // lets a program ask: a file is put on the disk in full before it takes
    // its target's place, and writes started early overlap with the
    // encryption, leaving that last step little to wait for. Only a hint: a
    // failure shows when the file is committed.
    void StartWriteBack();
    // Makes sure every one of the `written` bytes reached it (some run-time
    // libraries lose the last buffered bytes on a full disk and still report
    // a good close), then moves it over target, replacing a file there.
    // False, and the target left as it was, when that is not possible.
    bool Commit(const char* target, uint64_t written, int& error);

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

private:
    struct Held;  // the platform's hold on the file
    std::unique_ptr<Held> held_;
};

}  // namespace zub
