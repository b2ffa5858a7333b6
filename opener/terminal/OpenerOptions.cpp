#include "OpenerOptions.h"

#include <string.h>

#include "terminal/OptionValue.h"

namespace zub {

const char kOpenerHelp[] =
    "Usage: zubopen [options] SEALED.EXE\n"
    "Restores the file sealed in SEALED.EXE: shows its hint, asks for the password phrase\n"
    "and where to save, and gives the file its stored last-write time.\n"
    "\n"
    "  --password-file F  read the phrase from F (- for standard input) instead of asking\n"
    "  --out PATH         save to PATH instead of the stored name beside SEALED.EXE\n"
    "  --yes              replace an existing file without asking\n"
    "  --info             show the stored name, hint, flags, payload size and times; no phrase\n"
    "  --open             after restoring a document, open it with xdg-open when the sealed\n"
    "                     file asks for that (a restored program is never started)\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 restored (or --info shown), 1 bad arguments or nothing done,\n"
    "2 wrong password phrase, 3 damaged or not a sealed file, 4 a file could not be\n"
    "read or written.\n";

bool ParseOpenerOptions(int argc, const char* const* argv, OpenerOptions& options, std::string& error) {
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (endOfOptions || arg[0] != '-' || strcmp(arg, "-") == 0) {
            if (!options.sealedPath.empty()) {
                error = std::string("unexpected argument: ") + arg;
                return false;
            }
            options.sealedPath = arg;
            continue;
        }
        bool matched = false;
        if (!TakeOptionValue("--password-file", argc, argv, i, options.passwordFile, matched, error) ||
            !TakeOptionValue("--out", argc, argv, i, options.outPath, matched, error))
            return false;
        if (matched)
            continue;
        if (strcmp(arg, "--") == 0)
            endOfOptions = true;
        else if (strcmp(arg, "--yes") == 0 || strcmp(arg, "-y") == 0)
            options.assumeYes = true;
        else if (strcmp(arg, "--info") == 0)
            options.infoOnly = true;
        else if (strcmp(arg, "--open") == 0)
            options.openDocument = true;
        else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)
            options.showHelp = true;
        else if (strcmp(arg, "--version") == 0)
            options.showVersion = true;
        else {
            error = std::string("unknown option: ") + arg;
            return false;
        }
    }
    if (options.sealedPath.empty() && !options.showHelp && !options.showVersion) {
        error = "no sealed file given";
        return false;
    }
    return true;
}

}  // namespace zub
