// Writing the restored file without risking the one it replaces, and
// without leaving its plaintext behind: the run writes a temporary file
// beside the target and puts it in the target's place only when every
// chunk has passed its check.
#pragma once

#include <windows.h>

#include "opener/StubLimits.h"

namespace zub {

// The temporary file while the run writes it. Where the system allows it,
// the file is marked for deletion from the moment it is opened, so that the
// system removes it however the stub ends, killed included, until it stands
// under the target's name.
struct RestoredFile {
    HANDLE handle;
    bool markedForDeletion;
    wchar_t path[kPathBuffer];
};

// Whether the target can be written as a plain file: it is not a directory,
// not read-only, not held by anyone (the running stub holds its own file).
// A target that does not exist yet must be creatable under its name.
bool TargetWritable(const wchar_t* target);

// Creates a uniquely named file in the target's directory, open for
// writing. False when it cannot be created.
bool CreateBeside(const wchar_t* target, RestoredFile& file);

// Puts the finished file in the target's place and closes it. A scanner or
// indexer holding the target or the file for a moment is waited for, about
// a second. False, with the file removed, when it cannot be done.
bool PutInPlace(RestoredFile& file, const wchar_t* target);

// Closes and removes a file the run gave up.
void Discard(RestoredFile& file);

}  // namespace zub
