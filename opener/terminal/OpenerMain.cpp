// zubopen for Linux: restores the file sealed in a self-decrypting .EXE,
// asking on the terminal what the Windows stub asks in its dialog.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "NativeAfterDecryption.h"
#include "OpenerOptions.h"
#include "SealedFileOpener.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"
#include "terminal/Cp932Text.h"
#include "terminal/ExitStatus.h"
#include "terminal/PasswordFile.h"
#include "terminal/SecretMemory.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/TerminalText.h"

using namespace zub;

namespace {

const char kProgram[] = "zubopen";

// Messages name files and repeat arguments: they reach the terminal safely.
int Fail(ExitStatus status, const std::string& message) {
    fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(message).c_str());
    return status;
}

std::string DirectoryPrefix(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ShowInfo(const SealedFileOpener& opener) {
    const Trailer& t = opener.trailer;
    printf("name: %s\n", Cp932ForTerminal(opener.StoredName()).c_str());
    printf("hint: %s\n", opener.Hint() ? Cp932ForTerminal(opener.Hint()).c_str() : "(none)");
    printf("flags: %u\n", (unsigned)t.flags);
    printf("payload: %u bytes\n", (unsigned)t.payloadLength);
    printf("creation time: 0x%016llx\n", (unsigned long long)t.creationTime);
    printf("last-write time: 0x%016llx\n", (unsigned long long)t.lastWriteTime);
}

// The phrase into the engine's record, held to the bytes the stub reads.
// Returns kExitSuccess, or the status to end with after the message.
int TakePhrase(SealedFileOpener& opener, const std::string& utf8, std::string& message) {
    std::string cp932;
    if (!Utf8ToCp932(utf8, cp932)) {
        message = "the password phrase has characters without a Shift-JIS (CP932) form";
        return kExitUsage;
    }
    if (cp932.size() < kMinPhraseBytes) {
        message = MessageText(kPhraseTooShort);
        return kExitUsage;
    }
    if (cp932.size() >= kPhraseControlLimit) {
        message = "the password phrase is longer than the 4095 bytes a sealed file can be opened with";
        return kExitUsage;
    }
    memcpy(opener.password, cp932.c_str(), cp932.size() + 1);
    std::fill(cp932.begin(), cp932.end(), '\0');
    opener.SetPassword(0);
    return kExitSuccess;
}

struct Session {
    const OpenerOptions& options;
    SealedFileOpener& opener;
    bool interactive;  // the phrase is asked on the terminal, so it may be asked again
};

// Asks for (or reads) the phrase; false with `status` set when there is none.
bool ObtainPhrase(Session& s, int& status) {
    std::string phrase, message;
    if (!s.interactive) {
        if (!ReadPasswordFile(s.options.passwordFile, phrase, message)) {
            status = Fail(kExitIoFailure, message);
            return false;
        }
        status = TakePhrase(s.opener, phrase, message);
        std::fill(phrase.begin(), phrase.end(), '\0');
        if (status != kExitSuccess) {
            Fail((ExitStatus)status, message);
            return false;
        }
        return true;
    }
    for (;;) {
        if (!PromptSecret(Cp932ToUtf8("パスワード文") + ": ", phrase)) {
            status = Fail(kExitUsage, "no password phrase given");
            return false;
        }
        int taken = TakePhrase(s.opener, phrase, message);
        std::fill(phrase.begin(), phrase.end(), '\0');
        if (taken == kExitSuccess)
            return true;
        fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(message).c_str());
    }
}

// The save path and the overwrite question; false with `status` set.
bool ObtainTarget(Session& s, const std::string& defaultPath, std::string& target, int& status) {
    target = s.options.outPath;
    if (target.empty()) {
        target = defaultPath;
        std::string typed;
        if (s.interactive &&
            PromptLine(Cp932ToUtf8("保存するファイル") + " [" + defaultPath + "]: ", typed) && !typed.empty())
            target = ExpandHome(typed);
    }
    if (target.empty() || target.back() == '/') {
        status = Fail(kExitUsage, MessageText(kNoSavePath));
        return false;
    }
    if (access(target.c_str(), F_OK) != 0 || s.options.assumeYes)
        return true;
    std::string question = MessageText(kAskOverwrite) + "\n" + target;
    YesNo answer = AskYesNo(question);
    if (answer == AnswerYes)
        return true;
    status = Fail(kExitUsage, answer == AnswerNone ? target + " exists; give --yes to replace it"
                                                   : target + " left as it was");
    return false;
}

int Run(const OpenerOptions& options) {
    SealedFileOpener opener;
    Failure failure;
    if (!opener.Startup(options.sealedPath, failure))
        return Fail(failure.status, failure.message);
    if (options.infoOnly) {
        ShowInfo(opener);
        return kExitSuccess;
    }
    Session s = {options, opener, options.passwordFile.empty()};
    if (s.interactive && !TerminalAvailable())
        return Fail(kExitUsage, "no terminal to ask for the password phrase on; give --password-file");
    if (s.interactive && opener.Hint())
        fprintf(stderr, "%s\n", Cp932ForTerminal(opener.Hint()).c_str());

    std::string defaultPath = DirectoryPrefix(options.sealedPath) + Cp932ToUtf8(opener.StoredName());
    std::string target;
    for (;;) {
        int status;
        if (!ObtainPhrase(s, status) || !ObtainTarget(s, defaultPath, target, status))
            return status;
        if (opener.Restore(target, failure))
            break;
        fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(failure.message).c_str());
        // As the stub brings its dialog back, a wrong phrase typed on the
        // terminal may be corrected.
        if (!(s.interactive && failure.status == kExitWrongPhrase))
            return failure.status;
    }
    bool launch;
    fprintf(stderr, "%s\n",
            ForTerminal(AfterDecryptionReport(opener.trailer.flags, target, options.openDocument, launch))
                .c_str());
    if (launch && !OpenWithDesktop(target))
        fprintf(stderr, "%s: xdg-open could not be started\n", kProgram);
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    KeepProcessPrivate();
    OpenerOptions options;
    std::string error;
    if (!ParseOpenerOptions(argc, argv, options, error)) {
        fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, ForTerminal(error).c_str(), kProgram);
        return kExitUsage;
    }
    if (options.showHelp) {
        fputs(kOpenerHelp, stdout);
        return kExitSuccess;
    }
    if (options.showVersion) {
        printf("zubopen %s\n", ZUB_VERSION);
        return kExitSuccess;
    }
    return Run(options);
}
