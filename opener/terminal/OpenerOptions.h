// The native opener's command line.
#pragma once

#include <string>

namespace zub {

struct OpenerOptions {
    std::string sealedPath;
    std::string passwordFile;  // empty: ask on the terminal
    std::string outPath;       // empty: the stored name beside the sealed file
    bool assumeYes = false;    // answer the overwrite question with yes
    bool infoOnly = false;
    bool openDocument = false;
    bool showHelp = false;
    bool showVersion = false;
};

// False with `error` set for an unknown option, a missing value or a
// missing or surplus file argument.
bool ParseOpenerOptions(int argc, const char* const* argv, OpenerOptions& options, std::string& error);

extern const char kOpenerHelp[];

}  // namespace zub
