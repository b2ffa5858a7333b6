// The native opener's command line, in the usual style of the platform
// (getopt_long), as the sealer's.
#pragma once

#include <string>

namespace zub {

struct OpenerOptions {
    std::string sealedPath;    // "-": standard input
    std::string passwordFile;  // empty: ask on the terminal
    std::string outPath;       // empty: the stored name beside the sealed file; "-": standard output
    bool assumeYes = false;    // answer the overwrite question with yes
    bool quiet = false;
    bool verbose = false;
    bool info = false;
    bool json = false;
    bool test = false;
    bool openDocument = false;
    bool showHelp = false;
    bool showVersion = false;
};

// False with `error` set (one line, naming the argument at fault) for an
// unknown option, a missing value, a missing or surplus file argument, or
// options that exclude each other.
bool ParseOpenerOptions(int argc, char* const* argv, OpenerOptions& options, std::string& error);

// The help text, translated.
std::string OpenerHelp();

}  // namespace zub
