// The value of a command-line option of the native tools, given as
// "--name VALUE" or "--name=VALUE".
#pragma once

#include <string>

namespace zub {

// When argv[i] is the option `name`, sets `matched`, takes its value (moving
// i past a separate value) and returns false with `error` set when the value
// is missing or empty. Returns true, `matched` untouched, for any other
// argument.
bool TakeOptionValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
                     bool& matched, std::string& error);

}  // namespace zub
