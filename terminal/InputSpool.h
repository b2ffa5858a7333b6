// Standard input kept in a file of its own: the sealed format is read from
// its end and written with its length at the end, so a pipe is first read
// to its end. The file has no name (it is gone whatever ends the process)
// and lies in the folder for temporary files (TMPDIR, else /tmp).
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

// Copies standard input into a new unnamed file and returns its descriptor,
// positioned at the start. False with `error` set (one line).
bool SpoolStandardInput(int& fd, uint64_t& size, std::string& error);

// The folder for temporary files.
std::string TemporaryFolder();

}  // namespace zub
