// The command line of the native programs, in the usual style of the
// platform (getopt_long): the scan both programs share, each with its own
// table of options.
#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <vector>

namespace zub {

// Takes one option the table knows: its code (the short letter or the
// table's value) and its value, null for an option without one. False with
// `error` set for a value it refuses.
using OptionTaker = std::function<bool(int code, const char* value, std::string& error)>;

// Scans argv[1..argc-1] from the start. Arguments that are no options are
// added to `positional` in order, those after "--" as well. False with
// `error` set (one line, naming the option as the user typed it) for an
// unknown option, a missing value, or a value `take` refuses.
// `shortOptions` starts with "-:".
bool ScanOptions(int argc, char* const* argv, const char* shortOptions, const option* longOptions,
                 const OptionTaker& take, std::vector<std::string>& positional, std::string& error);

// The value of option `name` into `target`; an empty one is refused.
bool TakeOptionValue(const char* name, const char* value, std::string& target, std::string& error);

}  // namespace zub
