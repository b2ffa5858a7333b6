// zubseal for Linux: seals a file into a self-decrypting Windows program, as
// zubseal.exe does, with the terminal in place of its dialogs and message
// boxes. The command line's tokens are those of the Windows program; the
// options of its own are read here, everything else is the shared
// application's.
#include <stdio.h>

#include <algorithm>
#include <string>

#include "framework/terminal/TerminalApp.h"
#include "sealer/CommandLine.h"
#include "sealer/CommandOptions.h"
#include "sealer/EncrypterApp.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/terminal/SealerOptions.h"
#include "terminal/Cp932Text.h"
#include "terminal/ExitStatus.h"
#include "terminal/PasswordFile.h"
#include "terminal/SecretMemory.h"
#include "terminal/TerminalText.h"

using namespace zub;

namespace {

const char kProgram[] = "zubseal";

// Messages name files and repeat arguments: they reach the terminal safely.
int Fail(ExitStatus status, const std::string& message) {
    fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(message).c_str());
    return status;
}

void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
}

// The phrase is keyed in CP932, as typed into the Windows program; every
// other token stays in the terminal's UTF-8 (paths are the system's own
// bytes) until its text is stored. A hint that cannot be stored is refused
// here, before anything is done.
int CheckTokens(std::vector<std::string>& tokens, std::string& message) {
    if (tokens.size() > 1) {
        std::string phrase;
        bool converted = Utf8ToCp932(tokens[1], phrase);
        Wipe(tokens[1]);
        tokens[1] = phrase;
        Wipe(phrase);
        if (!converted) {
            message = "the password phrase has characters without a Shift-JIS (CP932) form";
            return kExitUsage;
        }
    }
    for (size_t i = 2; i < tokens.size(); ++i) {
        uint16_t flags = 0;
        const char* hint = 0;
        ApplyOption(tokens[i].c_str(), flags, &hint);
        std::string stored;
        if (hint && !Utf8ToCp932(hint, stored)) {
            message = "the hint has characters without a Shift-JIS (CP932) form";
            return kExitUsage;
        }
        // The dialog's limit: a script that asked for a hint must not get a
        // sealed file without it and a success status.
        if (hint && stored.size() > (size_t)kMaxHintLength) {
            MString text;
            AfxLoadString(IDS_HINT_TOO_LONG, text);
            message.resize(text.GetLength() + 32);
            message.resize(
                snprintf(&message[0], message.size(), text.GetText(), kMaxHintLength, kMaxHintLength / 2));
            return kExitUsage;
        }
    }
    return kExitSuccess;
}

// The tokens in the application's list, the phrase from the password file in
// the phrase's place.
int HandTokens(SealerOptions& options, CEncrypterApp& app) {
    std::vector<std::string>& tokens = options.tokens;
    if (!options.passwordFile.empty()) {
        std::string phrase, error;
        if (!ReadPasswordFile(options.passwordFile, phrase, error))
            return Fail(kExitIoFailure, error);
        tokens.insert(tokens.begin() + 1, phrase);
        Wipe(phrase);
    }
    std::string message;
    int status = CheckTokens(tokens, message);
    if (status == kExitSuccess) {
        for (const std::string& token : tokens)
            app.m_args.AddCopy(token.c_str(), kTokenAccepted);
    }
    for (std::string& token : tokens)
        Wipe(token);
    return status == kExitSuccess ? status : Fail((ExitStatus)status, message);
}

}  // namespace

int main(int argc, char** argv) {
    KeepProcessPrivate();
    SealerOptions options;
    std::string error;
    bool parsed = ParseSealerOptions(argc, argv, options, error);
    // A phrase typed on the command line leaves the argument list every user
    // can read (ps, /proc/PID/cmdline) as soon as it has been taken.
    if (options.passwordFile.empty() && options.tokens.size() > 1)
        WipeArgument(argc, argv, options.tokens[1].c_str());
    if (!parsed) {
        fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, ForTerminal(error).c_str(), kProgram);
        return kExitUsage;
    }
    if (options.showHelp) {
        fputs(kSealerHelp, stdout);
        return kExitSuccess;
    }
    if (options.showVersion) {
        printf("%s %s\n", kProgram, ZUB_VERSION);
        return kExitSuccess;
    }
    CEncrypterApp* app = dynamic_cast<CEncrypterApp*>(AfxGetApp());
    if (!app)
        return Fail(kExitUsage, "no application object");
    int status = HandTokens(options, *app);
    if (status != kExitSuccess)
        return status;
    app->m_pszAppName = kProgram;
    app->m_strOutput.Assign(options.outPath.c_str());
    AfxSetAnswerYes(options.assumeYes);
    AfxRunTerminalApp(argv[0]);
    if (app->m_nRunResult == 1)
        return kExitSuccess;
    // The run reported why it stopped: errors are files that could not be
    // read or written, everything else is input the user can correct.
    return AfxLastFailureIcon() == kMbIconError ? kExitIoFailure : kExitUsage;
}
