/*
 * Parses zubopen's command line. The shared scanner reads the common short options and the long
 * ones below and hands each option code to TakeOption, which sets the opener's own flags or passes
 * the code on to TakeCommonOption. ParseOpenerOptions then demands exactly one positional
 * argument, the sealed file, and CheckCombination refuses flags that exclude each other. --help
 * and --version end parsing before those checks, so "zubopen --help" needs no file.
 */
#include "OpenerOptions.h"

#include <vector>

#include "terminal/OptionScan.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

// Long-only options: their codes are kFirstOwnOption and the three values after it, which
// TakeOption matches; none has a short letter.
enum OwnLongOnly { kOptInfo = kFirstOwnOption, kOptJson, kOptTest, kOptOpen };

// The table ScanOptions reads, built by LongOptionsWith from these four entries.
const std::vector<option> kLongOptions = LongOptionsWith({
    {"info", no_argument, nullptr, kOptInfo},
    {"json", no_argument, nullptr, kOptJson},
    {"test", no_argument, nullptr, kOptTest},
    {"open", no_argument, nullptr, kOptOpen},
});

// The opener's own options always succeed; false, with `error` set, can only come from
// TakeCommonOption.
bool TakeOption(int code, const char* value, OpenerOptions& options, std::string& error) {
    switch (code) {
        case kOptInfo:
            options.info = true;
            break;
        case kOptJson:
            // --json sets --info too, so "--json" alone shows the information as JSON, and
            // CheckCombination applies all of --info's exclusions to it.
            options.info = options.json = true;
            break;
        case kOptTest:
            options.test = true;
            break;
        case kOptOpen:
            options.openDocument = true;
            break;
        default:
            return TakeCommonOption(code, value, options, error);
    }
    return true;
}

// Options that ask for things that cannot go together.
bool CheckCombination(const OpenerOptions& options, std::string& error) {
    // Checked in order and only the first conflict is reported: "--quiet --verbose --test --out x"
    // names only the quiet/verbose clash. The last check refuses "-" for both the sealed file and
    // the phrase, since both would be read from standard input.
    if (options.quiet && options.verbose)
        error = _("--quiet and --verbose exclude each other");
    else if (options.info && (options.test || !options.outPath.empty() || !options.passwordFile.empty() ||
                              options.openDocument))
        error =
            _("--info reads no phrase and writes nothing: it goes with no --test, --out, "
              "--password-file or --open");
    else if (options.test && (!options.outPath.empty() || options.openDocument))
        error = _("--test writes nothing: it goes with no --out or --open");
    else if (options.sealedPath == "-" && options.passwordFile == "-")
        error = _("standard input cannot give both the sealed file and the password phrase");
    return error.empty();
}

}  // namespace

bool ParseOpenerOptions(int argc, char* const* argv, OpenerOptions& options, std::string& error) {
    std::vector<std::string> positional;
    // The lambda binds `options`, so ScanOptions can call back with only the code, value and
    // error.
    auto take = [&options](int code, const char* value, std::string& refusal) {
        return TakeOption(code, value, options, refusal);
    };
    if (!ScanOptions(argc, argv, kCommonShortOptions, kLongOptions.data(), take, positional, error))
        return false;
    // Help and version skip the file-argument and combination checks, so they work with no
    // SEALED.EXE given.
    if (options.showHelp || options.showVersion)
        return true;
    if (positional.empty()) {
        error = _("no sealed file given");
        return false;
    }
    // Exactly one file is taken: "zubopen a.exe b.exe" fails naming 'b.exe'.
    if (positional.size() > 1) {
        error = Format(_("unexpected argument '%s'"), positional[1].c_str());
        return false;
    }
    options.sealedPath = positional[0];
    return CheckCombination(options, error);
}

// The option list here is kept by hand: an option added to kLongOptions, or a rule added to
// CheckCombination, needs its line here too.
std::string OpenerHelp() {
    return _(
        "Usage: zubopen [options] SEALED.EXE\n"
        "Restores the file sealed in SEALED.EXE (- reads it from standard input): shows\n"
        "its hint, asks for the password phrase and where to save, and gives the file\n"
        "its stored last-write time. SEALED.EXE may also be a .zub file: the same\n"
        "sealed data without the program (zubseal --no-program).\n"
        "\n"
        "  -o, --out PATH         save to PATH instead of the stored name beside\n"
        "                         SEALED.EXE; - is standard output\n"
        "      --password-file F  read the phrase from F (- for standard input)\n"
        "                         instead of asking\n"
        "  -y, --yes              replace an existing file without asking\n"
        "      --test             check the phrase and every piece, write nothing\n"
        "      --info             show the stored name, hint, behaviour, sizes and\n"
        "                         times; no phrase needed\n"
        "      --json             with --info: one JSON object\n"
        "      --open             after restoring a document, open it with xdg-open\n"
        "                         when the sealed file asks for that (a restored\n"
        "                         program is never started)\n"
        "  -q, --quiet            show no hint, progress bar or report\n"
        "      --verbose          say what was written where\n"
        "  -h, --help             show this help\n"
        "  -V, --version          show the version\n"
        "  --                     end of options: SEALED.EXE follows\n"
        "\n"
        "Exit status: 0 restored (or checked, or --info shown), 1 bad arguments or\n"
        "nothing done, 2 wrong password phrase, 3 damaged or not a sealed file,\n"
        "4 a file could not be read or written.\n");
}

}  // namespace zub
