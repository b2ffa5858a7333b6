// The native opener's command line, in the usual style of the platform
// (getopt_long), as the sealer's.
#pragma once

#include <string>

#include "terminal/OptionScan.h"

namespace zub {

// outPath empty: the stored name beside the sealed file.
struct OpenerOptions : CommonOptions {
    std::string sealedPath;  // "-": standard input
    bool info = false;
    bool json = false;
    bool test = false;
    bool openDocument = false;
};

// False with `error` set (one line, naming the argument at fault) for an
// unknown option, a missing value, a missing or surplus file argument, or
// options that exclude each other.
bool ParseOpenerOptions(int argc, char* const* argv, OpenerOptions& options, std::string& error);

// The help text, translated.
std::string OpenerHelp();

}  // namespace zub
