#include "OptionScan.h"

#include "Translation.h"

namespace zub {

namespace {

// The option getopt_long could not take, as the user typed it: a long one
// is its argument itself (without a value after "="), a short one its letter.
std::string OffendingOption(char* const* argv) {
    std::string typed = argv[optind - 1];
    if (typed.compare(0, 2, "--") == 0)
        return typed.substr(0, typed.find('='));
    return std::string("-") + (char)optopt;
}

}  // namespace

bool ScanOptions(int argc, char* const* argv, const char* shortOptions, const option* longOptions,
                 const OptionTaker& take, std::vector<std::string>& positional, std::string& error) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    optind = 0;  // a fresh scan each time
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, args.data(), shortOptions, longOptions, nullptr)) != -1) {
        switch (c) {
            case 1:  // "-" in shortOptions: an argument that is no option
                positional.push_back(optarg);
                break;
            case ':':  // ":" in shortOptions: a missing value, told apart from an unknown option
                error = Format(_("option '%s' needs a value"), OffendingOption(args.data()).c_str());
                return false;
            case '?':
                error = Format(_("unknown option '%s'"), OffendingOption(args.data()).c_str());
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
