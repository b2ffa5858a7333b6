#include "sealer/native/SealerOptions.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "cipher/strong/StrongTrailer.h"
#include "sealer/native/KeywordToken.h"
#include "terminal/OptionScan.h"
#include "terminal/OptionSpelling.h"
#include "terminal/SecretMemory.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

enum OwnLongOnly { kOptName = kFirstOwnOption, kOptClassic, kOptKdfIterations, kOptNoProgram };

const std::vector<option> kLongOptions = LongOptionsWith({
    {"name", required_argument, nullptr, kOptName},
    {"classic", no_argument, nullptr, kOptClassic},
    {"kdf-iterations", required_argument, nullptr, kOptKdfIterations},
    {"no-program", no_argument, nullptr, kOptNoProgram},
});

// Whether the option in arg takes its value from the next argument: "-o",
// a bundle ending in it ("-yo"), or a long option with a value and no "=".
bool ValueFollows(const char* arg) {
    if (arg[0] != '-' || arg[1] == 0)
        return false;
    if (arg[1] != '-') {
        size_t n = strlen(arg + 1);
        return arg[n] == 'o' && strspn(arg + 1, "yqVho") == n;
    }
    if (strchr(arg, '='))
        return false;
    for (const option* o = kLongOptions.data(); o->name; ++o) {
        if (o->has_arg == required_argument && strcmp(arg + 2, o->name) == 0)
            return true;
    }
    return false;
}

// The keyword by which the Windows sealer chooses the strong format. Here
// that format is the default and --classic chooses the other.
bool IsStrongKeyword(const char* arg) {
    return strncasecmp(arg + (*arg == '/' || *arg == '-'), "STRONG=", 7) == 0;
}

std::string StrongKeywordRefusal(const char* arg) {
    return Format(_("'%s': zubseal seals the strong format unless --classic is given"), arg);
}

// A keyword as an argument; false with `error` set for one whose value it
// does not take.
bool TakeKeyword(const char* arg, SealerOptions& options, std::string& error) {
    switch (CheckKeywordToken(arg)) {
        case kKeywordBadValue:
            error = Format(_("'%s': EXEC= and EXECMSG= take ON or OFF"), arg);
            return false;
        case kKeywordValid:
            options.keywords.push_back(arg);
            return true;
        case kNotAKeyword:
            break;
    }
    error = IsStrongKeyword(arg) ? StrongKeywordRefusal(arg) : Format(_("unexpected argument '%s'"), arg);
    return false;
}

// Keywords leave the argument list before getopt_long sees it, so that
// "-EXEC=OFF" is never read as the options E, X, E, C. Option values stay
// with their options ("--name EXEC=ON" names a file).
bool TakeKeywords(int argc, char* const* argv, std::vector<char*>& rest, SealerOptions& options,
                  std::string& error) {
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "--") == 0) {
            rest.insert(rest.end(), argv + i, argv + argc);
            return true;
        }
        if (CheckKeywordToken(arg) != kNotAKeyword) {
            if (!TakeKeyword(arg, options, error))
                return false;
            continue;
        }
        // Before anything looks at what follows it: the value of a mistyped
        // option may be the phrase, and must not be read as anything else.
        if (RefusedBySpelling(arg, kLongOptions.data(), error))
            return false;
        if (LooksLikeDashedKeyword(arg)) {
            error = IsStrongKeyword(arg) ? StrongKeywordRefusal(arg) : Format(_("unknown keyword '%s'"), arg);
            return false;
        }
        rest.push_back(argv[i]);
        if (ValueFollows(arg) && i + 1 < argc)
            rest.push_back(argv[++i]);
    }
    return true;
}

// A whole number in the strong format's range, in decimal digits only.
bool TakeIterations(const char* argument, SealerOptions& options, std::string& error) {
    const char* text = argument ? argument : "";
    char* end = nullptr;
    errno = 0;
    unsigned long long value = strtoull(text, &end, 10);
    bool digits = text[0] >= '0' && text[0] <= '9' && *end == 0 && errno == 0;
    if (!digits || value < kStrongMinIterations || value > kStrongMaxIterations) {
        error = Format(_("--kdf-iterations takes a whole number from %u to %u, not '%s'"),
                       (unsigned)kStrongMinIterations, (unsigned)kStrongMaxIterations, text);
        return false;
    }
    options.kdfIterations = (uint32_t)value;
    return true;
}

// FILE, then PHRASE unless a password file gives it; anything after them
// must be a keyword (they may follow "--" as well).
bool TakePositional(const std::vector<std::string>& positional, SealerOptions& options, std::string& error) {
    size_t next = 0;
    if (next < positional.size())
        options.file = positional[next++];
    bool phraseFromFile = !options.passwordFile.empty();
    if (next < positional.size() && CheckKeywordToken(positional[next].c_str()) == kNotAKeyword) {
        // With the phrase from a file, "NAME=..." here is a keyword this
        // sealer does not take (STRONG=ON), not a phrase given twice.
        if (phraseFromFile && positional[next].find('=') != std::string::npos)
            return TakeKeyword(positional[next].c_str(), options, error);
        if (phraseFromFile) {
            error = Format(_("unexpected argument '%s': the password phrase comes from --password-file"),
                           positional[next].c_str());
            return false;
        }
        options.phrase = positional[next++];
        options.phraseGiven = true;
    }
    for (; next < positional.size(); ++next) {
        if (!TakeKeyword(positional[next].c_str(), options, error))
            return false;
    }
    return true;
}

bool TakeOption(int code, const char* value, SealerOptions& options, std::string& error) {
    switch (code) {
        case kOptName:
            return TakeOptionValue("--name", value, options.storedName, error);
        case kOptKdfIterations:
            return TakeIterations(value, options, error);
        case kOptClassic:
            options.classic = true;
            break;
        case kOptNoProgram:
            options.noProgram = true;
            break;
        default:
            return TakeCommonOption(code, value, options, error);
    }
    return true;
}

bool TakeOptions(const std::vector<char*>& args, SealerOptions& options, std::string& error) {
    std::vector<std::string> positional;
    auto take = [&options](int code, const char* value, std::string& refusal) {
        return TakeOption(code, value, options, refusal);
    };
    bool taken = ScanOptions((int)args.size(), args.data(), kCommonShortOptions, kLongOptions.data(), take,
                             positional, error) &&
                 TakePositional(positional, options, error);
    // One of them may be the phrase, which options now holds.
    for (std::string& argument : positional)
        WipeSecret(argument);
    return taken;
}

}  // namespace

bool ParseSealerOptions(int argc, char* const* argv, SealerOptions& options, std::string& error) {
    std::vector<char*> rest;
    if (!TakeKeywords(argc, argv, rest, options, error) || !TakeOptions(rest, options, error))
        return false;
    if (options.classic && options.kdfIterations != 0) {
        error = _("--kdf-iterations is for the strong format, not with --classic");
        return false;
    }
    if (options.classic && options.noProgram) {
        error = _("--no-program is for the strong format, not with --classic");
        return false;
    }
    if (options.quiet && options.verbose) {
        error = _("--quiet and --verbose exclude each other");
        return false;
    }
    if (options.file == "-" && options.storedName.empty()) {
        error = _("a file from standard input needs its name: give --name NAME");
        return false;
    }
    if (!options.storedName.empty() && options.file != "-") {
        error = _("--name is only for a file read from standard input (-)");
        return false;
    }
    if (options.file == "-" && options.passwordFile == "-") {
        error = _("standard input cannot give both the file and the password phrase");
        return false;
    }
    if (options.file.empty() && !options.passwordFile.empty()) {
        error = _("--password-file needs the file to seal after it");
        return false;
    }
    return true;
}

std::string SealerHelp() {
    // The heading line is stored in Japanese, and readers in English show
    // it as "Hint:": the help names it as the user's own language shows it.
    return Format(_("Usage: zubseal [options] FILE [PHRASE] [EXEC=ON|OFF] [EXECMSG=ON|OFF] [HINT=TEXT]\n"
                    "       zubseal [options]\n"
                    "Seals FILE into a self-decrypting Windows program beside it: FILE's extension\n"
                    "becomes .EXE, or (ZUB).EXE for an .EXE. FILE - reads standard input.\n"
                    "With --no-program it becomes .zub (or (ZUB).zub for a .zub): the same sealed\n"
                    "data without the program, for a recipient who opens it with zubopen or the\n"
                    "web page zub.html; it runs nowhere, so mail systems let it through.\n"
                    "Without PHRASE (or --password-file) it asks on the terminal for the phrase\n"
                    "(twice, not shown), the file, a hint and what the sealed file does after\n"
                    "decryption. The phrase is 8 to 4095 bytes in Shift-JIS (CP932), not counting\n"
                    "line breaks at its end; a Japanese character takes two. Phrase, file name\n"
                    "and hint must have a CP932 form.\n"
                    "\n"
                    "The sealed file is in the strong format (PBKDF2-HMAC-SHA256 and AES-256-GCM):\n"
                    "a guessed phrase costs a slow key derivation, and any change to the content,\n"
                    "name, hint or settings is detected. Choose --classic only for a recipient\n"
                    "on Windows before 7 or with an older reader of sealed files: its cipher has\n"
                    "had no review, phrases can be tried at memory speed, and some changes go\n"
                    "unnoticed.\n"
                    "\n"
                    "  EXEC=ON|OFF            after decryption, open or run the restored file\n"
                    "                         (default ON)\n"
                    "  EXECMSG=ON|OFF         ask before opening or running it (default ON)\n"
                    "  HINT=TEXT              show a hint, after the line \"%s\",\n"
                    "                         to whoever opens the sealed file\n"
                    "  -o, --out PATH         write the sealed file to PATH; - is standard output\n"
                    "      --name NAME        the file name to store for FILE - (standard input)\n"
                    "      --password-file F  read the phrase from F (- for standard input)\n"
                    "  -y, --yes              replace an existing file without asking\n"
                    "  -q, --quiet            show no progress bar\n"
                    "      --verbose          say what was written where\n"
                    "      --no-program       write NAME.zub: the strong format without the program\n"
                    "      --classic          write the classic format of zubseal.exe instead\n"
                    "      --kdf-iterations N key derivation rounds of the strong format,\n"
                    "                         100000 to 10000000 (default 600000)\n"
                    "  -h, --help             show this help\n"
                    "  -V, --version          show the version\n"
                    "  --                     end of options: FILE, PHRASE and keywords follow\n"
                    "\n"
                    "Exit status: 0 sealed, 1 bad arguments or input, a declined question or\n"
                    "nothing done, 4 a file could not be read or written.\n"),
                  _("Hint:"));
}

}  // namespace zub
