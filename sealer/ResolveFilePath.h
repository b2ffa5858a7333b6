// Turning a path typed by the user into the full path of an existing file.
#pragma once

namespace zub {

// Builds the full path of the file that path names into buffer (bufferSize
// bytes), with the last component as stored on disk (for a wildcard pattern:
// the first match); *filePart points at that component inside buffer.
// Returns 1, or 0 when nothing matches or the result does not fit.
int ResolveFilePath(const char* path, int bufferSize, char* buffer, char** filePart);

}  // namespace zub
