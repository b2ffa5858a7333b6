#include "sealer/terminal/SealerOptions.h"

#include <string.h>

#include "terminal/OptionValue.h"

namespace zub {

// UTF-8 throughout: the u8 prefix carries over to every piece.
const char kSealerHelp[] =
    u8"Usage: zubseal [options] FILE PHRASE [EXEC=ON|OFF] [EXECMSG=ON|OFF] [HINT=TEXT]\n"
    "       zubseal [options] --password-file F FILE [EXEC=..] [EXECMSG=..] [HINT=..]\n"
    "       zubseal [options] [FILE]\n"
    "Seals FILE into a self-decrypting Windows program beside it: FILE's extension\n"
    "becomes .EXE, or (ZUB).EXE for an .EXE. Without a phrase it asks on the terminal\n"
    "for the phrase (twice, not shown), the file, a hint and what the sealed file does\n"
    "after decryption. The phrase is 8 to 4095 bytes in Shift-JIS (CP932), where a\n"
    "Japanese character takes two; phrase, file name and hint must have a CP932 form.\n"
    "\n"
    "  EXEC=ON|OFF        after decryption, run or open the restored file (default ON)\n"
    "  EXECMSG=ON|OFF     ask before running or opening it (default ON)\n"
    "  HINT=TEXT          show a hint, after a line \"パスワード文のヒント：\",\n"
    "                     to whoever opens the sealed file\n"
    "  --password-file F  read the phrase from F (- for standard input); FILE and the\n"
    "                     options above follow without a phrase\n"
    "  --out PATH         write the sealed file to PATH instead of beside FILE\n"
    "  --yes              replace an existing sealed file without asking\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "  --                 end of options: what follows is FILE, PHRASE ...\n"
    "\n"
    "Exit status: 0 sealed, 1 bad arguments or input, a declined question or nothing\n"
    "done, 4 a file could not be read or written (missing, unreadable, too large to\n"
    "seal, or the sealed file could not be created).\n";

namespace {

bool TakeFlag(const char* arg, SealerOptions& options) {
    if (strcmp(arg, "--yes") == 0 || strcmp(arg, "-y") == 0)
        options.assumeYes = true;
    else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)
        options.showHelp = true;
    else if (strcmp(arg, "--version") == 0)
        options.showVersion = true;
    else
        return false;
    return true;
}

}  // namespace

bool ParseSealerOptions(int argc, const char* const* argv, SealerOptions& options, std::string& error) {
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (endOfOptions) {
            options.tokens.push_back(arg);
            continue;
        }
        bool matched = false;
        if (!TakeOptionValue("--password-file", argc, argv, i, options.passwordFile, matched, error) ||
            !TakeOptionValue("--out", argc, argv, i, options.outPath, matched, error))
            return false;
        if (matched || TakeFlag(arg, options))
            continue;
        if (strcmp(arg, "--") == 0) {
            endOfOptions = true;
        } else if (strncmp(arg, "--", 2) == 0) {
            error = std::string("unknown option: ") + arg;
            return false;
        } else {
            options.tokens.push_back(arg);
        }
    }
    if (!options.passwordFile.empty() && options.tokens.empty() && !options.showHelp &&
        !options.showVersion) {
        error = "--password-file needs the file to seal after it";
        return false;
    }
    return true;
}

}  // namespace zub
