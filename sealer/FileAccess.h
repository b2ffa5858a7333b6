// File system services of the sealer beyond the file stream: access tests,
// the size of a file, and the temporary file a sealed file is written to
// before it takes its place.
#pragma once

#include <stdint.h>

#include "support/MString.h"

namespace zub {

// The run-time library's access test: mode 0 existence, 4 reading. Returns 0
// when granted, otherwise the error number (ENOENT, EACCES ...).
int AccessFile(const char* path, int mode);

// The size of a file in bytes, beyond 4 GiB as well; false when it cannot be
// read.
bool QueryFileSize(const char* path, uint64_t& size);

// Creates a new empty file in the directory of target, with a name no other
// file has, and returns its path. False when the directory does not allow it
// (or the target's name is longer than it allows); `reason` then holds the
// system's words for why, where the platform gives them, and stays empty
// otherwise.
bool CreateFileBeside(const char* target, MString& path, MString& reason);

// Whether anything is at path that a new file there would replace: a file,
// a folder, or a symbolic link, even one that leads nowhere.
bool EntryExists(const char* path);

// Moves the complete file source to target, replacing a file there. False,
// and both left as they were, when that is not possible.
bool MoveIntoPlace(const char* source, const char* target);

// Deletes a file of ours; a failure changes nothing else.
void DeleteFileQuietly(const char* path);

}  // namespace zub
