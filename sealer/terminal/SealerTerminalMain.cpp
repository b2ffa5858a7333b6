// zubseal for Linux: seals a file into a self-decrypting Windows program, as
// zubseal.exe does, with the terminal in place of its dialogs and message
// boxes. The command line is checked here, in full, before anything is
// read; the sealing itself is the shared application's. What the Windows
// program cannot do, this front end adds around it: standard input as the
// file, a stream (standard output, a pipe, a device) as the target.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "framework/terminal/TerminalApp.h"
#include "sealer/CommandLine.h"
#include "sealer/CommandOptions.h"
#include "sealer/EncrypterApp.h"
#include "sealer/OutputName.h"
#include "sealer/ResolveFilePath.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/terminal/SealerOptions.h"
#include "sealer/terminal/StagingFolder.h"
#include "terminal/Cp932Text.h"
#include "terminal/ExitStatus.h"
#include "terminal/InputSpool.h"
#include "terminal/OutputTarget.h"
#include "terminal/PasswordFile.h"
#include "terminal/ProgressBar.h"
#include "terminal/SecretMemory.h"
#include "terminal/TemporaryFile.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/TerminalText.h"
#include "terminal/Translation.h"

using namespace zub;

namespace {

const char kProgram[] = "zubseal";
const char kStagedOutput[] = "sealed.EXE";

// Messages name files and repeat arguments: they reach the terminal safely.
int Fail(ExitStatus status, const std::string& message) {
    fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(message).c_str());
    return status;
}

void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
}

// A string-table text with its two limits filled in, as the Windows program
// shows it.
std::string LimitMessage(UINT textId, int bytes, int characters) {
    MString pattern;
    AfxLoadString(textId, pattern);
    return Format(pattern.GetText(), bytes, characters);
}

// The phrase in CP932 without its trailing line breaks, which the sealed
// file is keyed without: only what remains counts towards the minimum.
int TakePhrase(const SealerOptions& options, std::string& phrase) {
    std::string typed = options.phrase, message;
    if (!options.passwordFile.empty()) {
        switch (ReadPasswordFile(options.passwordFile, typed, message)) {
            case kPasswordRead:
                break;
            case kPasswordUnreadable:
                return Fail(kExitIoFailure, message);
            case kPasswordInvalid:
                return Fail(kExitUsage, message);
        }
    }
    bool converted = Utf8ToCp932(typed, phrase);
    Wipe(typed);
    if (!converted)
        return Fail(kExitUsage, _("the password phrase has characters without a Shift-JIS (CP932) form"));
    DropTrailingLineBreaks(phrase);
    if (phrase.size() < (size_t)kMinPhraseLength)
        return Fail(kExitUsage, LimitMessage(IDS_PASSWORD_TOO_SHORT, kMinPhraseLength, kMinPhraseLength / 2));
    if (phrase.size() > (size_t)kMaxOpenablePhrase)
        return Fail(kExitUsage,
                    LimitMessage(IDS_PASSWORD_TOO_LONG, kMaxOpenablePhrase, kMaxOpenablePhrase / 2));
    return kExitSuccess;
}

// A hint that cannot be stored is refused here, before anything is done: a
// script that asked for a hint must not get a sealed file without it.
int CheckHints(const std::vector<std::string>& keywords) {
    for (const std::string& keyword : keywords) {
        uint16_t flags = 0;
        const char* hint = 0;
        ApplyOption(keyword.c_str(), flags, &hint);
        std::string stored;
        if (hint && !Utf8ToCp932(hint, stored))
            return Fail(kExitUsage, _("the hint has characters without a Shift-JIS (CP932) form"));
        if (hint && stored.size() > (size_t)kMaxHintLength)
            return Fail(kExitUsage, LimitMessage(IDS_HINT_TOO_LONG, kMaxHintLength, kMaxHintLength / 2));
    }
    return kExitSuccess;
}

// The file to seal, as the application will resolve it: it must be a file
// that can be read. A pipe or device is refused by name: standard input is
// read only when asked for with "-".
int CheckInput(const std::string& file, std::string& resolved) {
    char buffer[kResolvedPathSize];
    char* filePart = 0;
    errno = 0;
    if (!ResolveFilePath(file.c_str(), sizeof buffer, buffer, &filePart))
        return Fail(kExitIoFailure, file + ": " + strerror(errno ? errno : ENOENT));
    resolved = buffer;
    int fd = open(buffer, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(kExitIoFailure, file + ": " + strerror(errno));
    struct stat st;
    int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    close(fd);
    if (error)
        return Fail(kExitIoFailure, file + ": " + strerror(error));
    if (!S_ISREG(st.st_mode))
        return Fail(kExitUsage,
                    Format(_("%s is not a regular file (give - to seal standard input)"), file.c_str()));
    return kExitSuccess;
}

// The name a file from standard input is stored under: one name, as
// Windows takes it, without any folder.
int CheckStoredName(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..")
        return Fail(kExitUsage, Format(_("--name takes a file name without a folder: '%s'"), name.c_str()));
    return kExitSuccess;
}

// Where the sealed file goes when it is known before the run: --out, or
// the name made from the input's beside it. Empty when the questions on the
// terminal choose the file.
int ChooseTarget(const SealerOptions& options, const std::string& resolvedInput, std::string& target) {
    if (!options.outPath.empty()) {
        target = options.outPath;
        return kExitSuccess;
    }
    if (resolvedInput.empty())
        return kExitSuccess;
    size_t slash = resolvedInput.rfind('/');
    std::string folder = resolvedInput.substr(0, slash + 1), name = resolvedInput.substr(slash + 1);
    char output[kOutputNameSize];
    if (!MakeOutputName(name.c_str(), output, options.noProgram ? kSealedDataOnly : kSealedProgram)) {
        MString message;
        AfxFormatString1(message, IDS_OUTPUT_NAME_TOO_LONG, name.c_str());
        return Fail(kExitIoFailure, message.GetText());
    }
    target = folder + output;
    return kExitSuccess;
}

// Copies the finished sealed file to the stream. The stream gets nothing
// until the file is complete, so a failed run never leaves half a program
// in a pipe. The staging folder is gone before the first byte goes out: a
// reader that goes away ends the process (SIGPIPE), as it ends any writer
// of a pipe, and nothing may be left behind then.
int CopyToStream(StagingFolder& staging, const std::string& sealed, int stream,
                 const std::string& streamName) {
    int fd = open(sealed.c_str(), O_RDONLY | O_CLOEXEC);
    int error = errno;
    staging.Remove();
    if (fd < 0)
        return Fail(kExitIoFailure, sealed + ": " + strerror(error));
    char buffer[65536];
    ssize_t got;
    int status = kExitSuccess;
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || !WriteAll(stream, buffer, (uint64_t)got)) {
            status =
                Fail(kExitIoFailure, Format(_("cannot write %s"), (got < 0 ? sealed : streamName).c_str()) +
                                         ": " + strerror(errno));
            break;
        }
    }
    close(fd);
    return status;
}

struct Run {
    SealerOptions& options;
    CEncrypterApp& app;
    StagingFolder staging;
    std::string input;   // as the application gets it
    std::string target;  // empty: asked on the terminal
    TargetCheck kind;
    int stream = -1;
    int spool = -1;

    Run(SealerOptions& o, CEncrypterApp& a) : options(o), app(a), kind{kTargetNew, "", false} {}
    ~Run() {
        if (spool >= 0)
            close(spool);
        if (stream > 1)
            close(stream);
    }
};

int PrepareInput(Run& run) {
    if (run.options.file != "-") {
        std::string resolved;
        if (run.options.file.empty())
            return kExitSuccess;
        int status = CheckInput(run.options.file, resolved);
        run.input = run.options.file;
        return status != kExitSuccess ? status : ChooseTarget(run.options, resolved, run.target);
    }
    std::string error;
    uint64_t size;
    if (int status = CheckStoredName(run.options.storedName))
        return status;
    if (!run.staging.Create(error) || !SpoolStandardInput(run.spool, size, error) ||
        !run.staging.LinkDescriptor(run.spool, run.options.storedName, error))
        return Fail(kExitIoFailure, error);
    run.input = run.staging.PathOf(run.options.storedName);
    char here[kResolvedPathSize];
    std::string folder = getcwd(here, sizeof here) ? std::string(here) + "/" : std::string();
    return ChooseTarget(run.options, folder + run.options.storedName, run.target);
}

// A stream target is opened before the run, so that a terminal is refused
// before anything is read; the run then writes to the staging folder.
int PrepareTarget(Run& run) {
    if (run.target.empty())
        return kExitSuccess;
    struct stat input;
    run.kind = CheckTarget(run.target, stat(run.input.c_str(), &input) == 0 ? &input : nullptr);
    if (run.kind.isInput)
        return Fail(kExitIoFailure,
                    Format(_("cannot create %s: it is the file being sealed"), run.target.c_str()));
    if (run.kind.kind == kTargetRefused)
        return Fail(run.kind.systemRefusal ? kExitIoFailure : kExitUsage,
                    run.target + ": " + run.kind.reason);
    if (run.kind.kind != kTargetStream)
        return kExitSuccess;
    std::string error;
    if (!OpenStreamTarget(run.target, run.stream, error))
        return Fail(kExitUsage, error);
    if (!run.staging.Created() && !run.staging.Create(error))
        return Fail(kExitIoFailure, error);
    return kExitSuccess;
}

// The tokens of the Windows command line, in their places.
void HandTokens(Run& run, std::string& phrase) {
    if (!run.input.empty())
        run.app.m_args.AddCopy(run.input.c_str(), kTokenAccepted);
    if (!phrase.empty())
        run.app.m_args.AddCopy(phrase.c_str(), kTokenAccepted);
    Wipe(phrase);
    for (const std::string& keyword : run.options.keywords)
        run.app.m_args.AddCopy(keyword.c_str(), kTokenAccepted);
}

int Seal(SealerOptions& options, CEncrypterApp& app) {
    bool interactive = !options.phraseGiven && options.passwordFile.empty();
    if (interactive && !options.keywords.empty())
        return Fail(kExitUsage, _("keywords need the password phrase after the file or with --password-file; "
                                  "without it, the questions ask for the same"));
    if (interactive && !TerminalAvailable())
        return Fail(kExitUsage, _("no terminal to ask for the password phrase on: give it after the file or "
                                  "with --password-file"));
    if (interactive && options.file == "-")
        return Fail(kExitUsage, _("a file from standard input needs the password phrase after it or with "
                                  "--password-file"));
    if (int status = CheckHints(options.keywords))
        return status;
    std::string phrase;
    if (!interactive) {
        if (int status = TakePhrase(options, phrase))
            return status;
    }
    Run run(options, app);
    int status = PrepareInput(run);
    if (status == kExitSuccess)
        status = PrepareTarget(run);
    if (status != kExitSuccess) {
        Wipe(phrase);
        return status;
    }
    HandTokens(run, phrase);
    bool toStream = run.kind.kind == kTargetStream;
    std::string written = toStream ? run.staging.PathOf(kStagedOutput) : run.target;
    app.m_pszAppName = kProgram;
    app.m_strOutput.Assign(written.c_str());
    app.m_bStrong = !options.classic;
    app.m_bNoProgram = options.noProgram;
    if (options.kdfIterations != 0)
        app.m_nIterations = options.kdfIterations;
    AfxSetAnswerYes(options.assumeYes);
    AfxRunTerminalApp(kProgram);
    if (app.m_nRunResult != 1) {
        // The run said why it stopped: errors are files that could not be
        // read or written, everything else input the user can correct.
        return AfxLastFailureIcon() == kMbIconError ? kExitIoFailure : kExitUsage;
    }
    std::string where = toStream ? StreamName(run.target) : std::string(app.m_strOutput.GetText());
    if (toStream) {
        if (int copied = CopyToStream(run.staging, written, run.stream, where))
            return copied;
    }
    if (options.verbose)
        fprintf(stderr, "%s: %s\n", kProgram,
                Format(_("wrote the sealed file to %s"), where.c_str()).c_str());
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    KeepProcessPrivate();
    StartTranslation();
    SealerOptions options;
    std::string error;
    bool parsed = ParseSealerOptions(argc, argv, options, error);
    // A phrase typed on the command line leaves the argument list every user
    // can read (ps, /proc/PID/cmdline) as soon as it has been taken.
    if (options.phraseGiven)
        WipeArgument(argc, argv, options.phrase.c_str());
    if (!parsed) {
        Fail(kExitUsage, error);
        fprintf(stderr, "%s\n", Format(_("Try '%s --help'."), kProgram).c_str());
        return kExitUsage;
    }
    if (options.showHelp) {
        fputs(SealerHelp().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.showVersion) {
        printf("%s %s\n", kProgram, ZUB_VERSION);
        return kExitSuccess;
    }
    CEncrypterApp* app = dynamic_cast<CEncrypterApp*>(AfxGetApp());
    if (!app)
        return Fail(kExitUsage, "no application object");
    if (options.quiet)
        SuppressProgress();
    int status = Seal(options, *app);
    Wipe(options.phrase);
    return status;
}
