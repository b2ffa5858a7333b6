#include "OptionScan.h"

#include <string.h>

#include "OptionSpelling.h"
#include "Translation.h"

namespace zub {

namespace {

// The option getopt_long could not take, as the user typed it in `element`
// (the argument it was looking at): a long one is the argument itself
// without a value after "=", a short one its letter. (optind may already
// point past the element, or not yet, inside a bundle of letters.)
std::string OffendingOption(const char* element) {
    std::string typed = element;
    if (typed.compare(0, 2, "--") == 0)
        return typed.substr(0, typed.find('='));
    return std::string("-") + (char)optopt;
}

// Why getopt_long refused an option: only the spelling check lets a long
// option through, so a refused one is a known name given a value it does
// not take ("--yes=please"), or a short letter the program lacks.
std::string Refusal(const char* element) {
    std::string shown = OffendingOption(element);
    if (shown.compare(0, 2, "--") == 0 && strchr(element, '='))
        return Format(_("option '%s' takes no value"), shown.c_str());
    return Format(_("unknown option '%s'"), shown.c_str());
}

}  // namespace

bool ScanOptions(int argc, char* const* argv, const char* shortOptions, const option* longOptions,
                 const OptionTaker& take, std::vector<std::string>& positional, std::string& error) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    optind = 0;  // a fresh scan each time
    opterr = 0;
    for (;;) {
        // getopt_long starts over at the first argument when optind is 0.
        // Between its calls optind names the next argument to look at (or
        // the bundle of letters under way, which the spelling check passes).
        int next = optind == 0 ? 1 : optind;
        if (next < argc && RefusedBySpelling(args[next], longOptions, error))
            return false;
        int c = getopt_long(argc, args.data(), shortOptions, longOptions, nullptr);
        if (c == -1)
            break;
        switch (c) {
            case 1:  // "-" in shortOptions: an argument that is no option
                positional.push_back(optarg);
                break;
            case ':':  // ":" in shortOptions: a missing value, told apart from an unknown option
                error = Format(_("option '%s' needs a value"), OffendingOption(args[next]).c_str());
                return false;
            case '?':
                error = Refusal(args[next]);
                return false;
            default:
                if (!take(c, optarg, error))
                    return false;
                break;
        }
    }
    for (int i = optind; i < argc; ++i)  // after "--"
        positional.push_back(args[i]);
    return true;
}

bool TakeOptionValue(const char* name, const char* value, std::string& target, std::string& error) {
    target = value ? value : "";
    if (target.empty()) {
        error = Format(_("option '%s' needs a value"), name);
        return false;
    }
    return true;
}

std::vector<option> LongOptionsWith(std::initializer_list<option> own) {
    std::vector<option> table = {
        {"out", required_argument, nullptr, 'o'},
        {"yes", no_argument, nullptr, 'y'},
        {"quiet", no_argument, nullptr, 'q'},
        {"version", no_argument, nullptr, 'V'},
        {"help", no_argument, nullptr, 'h'},
        {"password-file", required_argument, nullptr, kOptPasswordFile},
        {"verbose", no_argument, nullptr, kOptVerbose},
    };
    table.insert(table.end(), own);
    table.push_back({nullptr, 0, nullptr, 0});
    return table;
}

bool TakeCommonOption(int code, const char* value, CommonOptions& options, std::string& error) {
    switch (code) {
        case 'o':
            return TakeOptionValue("--out", value, options.outPath, error);
        case kOptPasswordFile:
            return TakeOptionValue("--password-file", value, options.passwordFile, error);
        case 'y':
            options.assumeYes = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'V':
            options.showVersion = true;
            break;
        case 'h':
            options.showHelp = true;
            break;
        case kOptVerbose:
            options.verbose = true;
            break;
    }
    return true;
}

}  // namespace zub
