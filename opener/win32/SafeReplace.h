// Writing the restored file without risking the one it replaces: the run
// writes a temporary file beside the target and moves it over the target
// only when every chunk has passed its check.
#pragma once

namespace zub {

// Whether the target can be written as a plain file: it is not a directory,
// not read-only, not held by anyone (the running stub holds its own file).
// A target that does not exist yet must be creatable under its name.
bool TargetWritable(const wchar_t* target);

// Creates an empty, uniquely named file in the target's directory and puts
// its path (kPathBuffer characters) into temporary.
bool CreateTemporaryBeside(const wchar_t* target, wchar_t* temporary);

// Moves the finished temporary file over the target.
bool MoveOverTarget(const wchar_t* temporary, const wchar_t* target);

}  // namespace zub
