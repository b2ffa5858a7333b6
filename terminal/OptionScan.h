// The command line of the native programs, in the usual style of the
// platform (getopt_long): the scan both programs share, each with its own
// table of options.
#pragma once

#include <getopt.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zub {

// The options both programs take, alike in letter, name and meaning.
struct CommonOptions {
    std::string passwordFile;  // empty: ask on the terminal
    std::string outPath;       // empty: the program's own default; "-": standard output
    bool assumeYes = false;    // answer the overwrite question with yes
    bool quiet = false;
    bool verbose = false;
    bool showHelp = false;
    bool showVersion = false;
};

// "-": arguments that are no options come back one by one, in order;
// ":": a missing value is told apart from an unknown option.
constexpr char kCommonShortOptions[] = "-:o:yqVh";

// Codes of the long options without a letter; each program numbers its own
// from kFirstOwnOption on.
enum CommonLongOnly { kOptPasswordFile = 256, kOptVerbose, kFirstOwnOption };

// The shared long options, then the program's own, then the end entry.
std::vector<option> LongOptionsWith(std::initializer_list<option> own);

// Takes `code` if it is a shared option (any other code is left to the
// program and taken as nothing here). False with `error` set for an empty
// value.
bool TakeCommonOption(int code, const char* value, CommonOptions& options, std::string& error);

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
