// The native sealer's command line: the tokens of the Windows command line
// (file, phrase, "EXEC=", "EXECMSG=", "HINT="), taken from the argument
// vector as they are, and the options of its own.
#pragma once

#include <string>
#include <vector>

namespace zub {

struct SealerOptions {
    // In order: the file, the phrase (unless it comes from a password file),
    // then the options of the Windows command line.
    std::vector<std::string> tokens;
    std::string passwordFile;  // empty: the phrase is a token, or asked for
    std::string outPath;       // empty: beside the file, named after it
    bool assumeYes = false;    // answer the overwrite question with Yes
    bool showHelp = false;
    bool showVersion = false;
};

// False with `error` set for an unknown option, a missing value, or a
// password file without a file to seal. Only "--" options and -y, -h are
// ours: "-exec=on" and "/EXEC=ON" are tokens, as on Windows; "--" ends the
// options, for a file or a phrase that begins with "--".
bool ParseSealerOptions(int argc, const char* const* argv, SealerOptions& options, std::string& error);

extern const char kSealerHelp[];

}  // namespace zub
