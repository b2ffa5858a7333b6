// The native sealer's command line: options in the usual style of the
// platform (getopt_long), FILE and at most one PHRASE, and the keywords of
// the Windows command line ("EXEC=", "EXECMSG=", "HINT="). Anything it
// cannot place is refused, never guessed at.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "terminal/OptionScan.h"

namespace zub {

// outPath empty: beside the file, named after it.
struct SealerOptions : CommonOptions {
    std::string file;  // "-": standard input; empty: ask on the terminal
    std::string phrase;
    bool phraseGiven = false;
    std::vector<std::string> keywords;  // as given, each checked
    std::string storedName;             // --name: the name stored for standard input
    bool classic = false;               // the Windows sealer's own format instead of the strong one
    uint32_t kdfIterations = 0;         // 0: the default of the strong format
    bool noProgram = false;             // NAME.zub: the strong format's data without the stub
};

// False with `error` set (one line, naming the argument at fault) for an
// unknown option or keyword, a keyword value other than ON or OFF, a
// missing value, a surplus argument, a phrase given two ways, an iteration
// count outside the strong format's range, or an option of the strong format
// with --classic.
bool ParseSealerOptions(int argc, char* const* argv, SealerOptions& options, std::string& error);

// The help text, translated.
std::string SealerHelp();

}  // namespace zub
