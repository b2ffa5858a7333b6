// zubseal for Linux: seals a file into a self-decrypting Windows program, as
// zubseal.exe does, with the terminal in place of its dialogs and message
// boxes. The command line is checked here, in full, before anything is
// read, and becomes the application's sealing request; the sealing itself
// is the shared application's. What the Windows program cannot do, this
// front end adds around it: standard input as the file, a stream (standard
// output, a pipe, a device) as the target.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cipher/Trailer.h"
#include "framework/native/TerminalApp.h"
#include "sealer/CommandOptions.h"
#include "sealer/EncrypterApp.h"
#include "sealer/OutputName.h"
#include "sealer/ResolveFilePath.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/native/SealerOptions.h"
#include "sealer/native/StagingFolder.h"
#include "support/PhraseRules.h"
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

// A string-table text with its two limits filled in, as the Windows program
// shows it.
std::string LimitMessage(UINT textId, int bytes, int characters) {
    MString pattern;
    AfxLoadString(textId, pattern);
    return Format(pattern.GetText(), bytes, characters);
}

// The phrase in CP932, the form the sealed file is keyed with; the rules
// count only what remains without its trailing line breaks.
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
    WipeSecret(typed);
    if (!converted)
        return Fail(kExitUsage, _("the password phrase has characters without a Shift-JIS (CP932) form"));
    switch (CheckPhrase(phrase.data(), (uint32_t)phrase.size(), kCountKeyed, kPhraseOpenableBytes)) {
        case kPhraseShort:
            return Fail(kExitUsage,
                        LimitMessage(IDS_PASSWORD_TOO_SHORT, (int)kPhraseMinBytes, (int)kPhraseMinBytes / 2));
        case kPhraseLong:
            return Fail(kExitUsage, LimitMessage(IDS_PASSWORD_TOO_LONG, (int)kPhraseOpenableBytes,
                                                 (int)kPhraseOpenableBytes / 2));
        case kPhraseFits:
            break;
    }
    return kExitSuccess;
}

// What the keywords ask the sealed file to keep: the flags, and the hint in
// CP932 (the last one given wins, as on Windows).
struct KeywordValues {
    uint16_t flags = kRunAfterDecrypt | kAskBeforeRun;
    bool hintGiven = false;
    std::string hint;
};

// A hint that cannot be stored is refused here, before anything is done: a
// script that asked for a hint must not get a sealed file without it. The
// parser let only keywords with a value they take through.
int ReadKeywords(const std::vector<std::string>& keywords, KeywordValues& values) {
    for (const std::string& token : keywords) {
        Keyword keyword;
        if (ReadKeyword(token.c_str(), false, keyword) != kOptionApplied)
            continue;
        values.flags = FlagsWithKeyword(values.flags, keyword);
        if (keyword.name != kKeywordHint)
            continue;
        if (!Utf8ToCp932(keyword.value, values.hint))
            return Fail(kExitUsage, _("the hint has characters without a Shift-JIS (CP932) form"));
        if (values.hint.size() > (size_t)kMaxHintLength)
            return Fail(kExitUsage, LimitMessage(IDS_HINT_TOO_LONG, kMaxHintLength, kMaxHintLength / 2));
        values.hintGiven = true;
    }
    return kExitSuccess;
}

// The file to seal, as the application will resolve it: it must be a file
// that can be read. A pipe or device is refused by name: standard input is
// read only when asked for with "-".
int CheckInput(const std::string& file, std::string& resolved, FilesRead& reading) {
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
    reading.Add(fd);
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
    FilesRead reading;  // what the target must not be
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
        int status = CheckInput(run.options.file, resolved, run.reading);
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
    run.reading.Add(run.spool);
    run.reading.Add(0);
    run.input = run.staging.PathOf(run.options.storedName);
    char here[kResolvedPathSize];
    std::string folder = getcwd(here, sizeof here) ? std::string(here) + "/" : std::string();
    return ChooseTarget(run.options, folder + run.options.storedName, run.target);
}

int InputAsTarget(const std::string& target) {
    return Fail(kExitIoFailure,
                Format(_("cannot create %s: it is the file being sealed"), StreamName(target).c_str()));
}

// A stream target is opened before the run, so that a terminal is refused
// before anything is read; the run then writes to the staging folder.
int PrepareTarget(Run& run) {
    if (run.target.empty())
        return kExitSuccess;
    run.kind = CheckTarget(run.target, &run.reading);
    if (run.kind.isInput)
        return InputAsTarget(run.target);
    if (run.kind.kind == kTargetRefused)
        return Fail(run.kind.systemRefusal ? kExitIoFailure : kExitUsage,
                    run.target + ": " + run.kind.reason);
    if (run.kind.kind != kTargetStream)
        return kExitSuccess;
    std::string error;
    if (!OpenStreamTarget(run.target, run.stream, error))
        return Fail(kExitUsage, error);
    // What was opened is what gets written: told apart from the input by
    // the descriptor itself, whatever the name led to a moment before.
    if (run.reading.IncludesDescriptor(run.stream))
        return InputAsTarget(run.target);
    if (!run.staging.Created() && !run.staging.Create(error))
        return Fail(kExitIoFailure, error);
    return kExitSuccess;
}

// The request as the options ask for it; written: where the run writes.
int FillRequest(Run& run, std::string& phrase, const KeywordValues& keywords, const std::string& written) {
    SealRequest& request = run.app.m_request;
    // The file was checked, and its path resolved, moments ago.
    if (!run.input.empty() && !run.app.SetInputFile(run.input.c_str()))
        return Fail(kExitIoFailure, run.input + ": " + strerror(ENOENT));
    request.phrase.Assign(phrase.data(), (uint32_t)phrase.size());
    WipeSecret(phrase);
    request.flags = keywords.flags;
    if (keywords.hintGiven && !SetRequestHint(request, keywords.hint.c_str(), true))
        return kExitUsage;
    request.format = run.options.classic ? kSealClassic : kSealStrong;
    request.withProgram = !run.options.noProgram;
    if (run.options.kdfIterations != 0)
        request.iterations = run.options.kdfIterations;
    request.output.Assign(written.c_str());
    return kExitSuccess;
}

// A run the application refused tells a usage error, one the system failed
// an input or output failure; a run that never ended (an exception the
// framework reported) is one as well.
int StatusOfRun(int ran, SealOutcome outcome) {
    if (ran < 0)
        return kExitIoFailure;
    switch (outcome) {
        case kSealWritten:
            return kExitSuccess;
        case kSealRefused:
            return kExitUsage;
        case kSealFailed:
            break;
    }
    return kExitIoFailure;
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
    KeywordValues keywords;
    if (int status = ReadKeywords(options.keywords, keywords))
        return status;
    std::string phrase;
    if (!interactive) {
        if (int status = TakePhrase(options, phrase))
            return status;
    }
    app.m_pszAppName = kProgram;
    Run run(options, app);
    int status = PrepareInput(run);
    if (status == kExitSuccess)
        status = PrepareTarget(run);
    bool toStream = run.kind.kind == kTargetStream;
    std::string written = toStream ? run.staging.PathOf(kStagedOutput) : run.target;
    if (status == kExitSuccess)
        status = FillRequest(run, phrase, keywords, written);
    WipeSecret(phrase);
    if (status != kExitSuccess)
        return status;
    AfxSetAnswerYes(options.assumeYes);
    int ran = AfxRunTerminalApp(kProgram);
    if (app.m_outcome != kSealWritten || ran < 0)
        return StatusOfRun(ran, app.m_outcome);
    std::string where = toStream ? StreamName(run.target) : std::string(app.m_request.output.GetText());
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
    WipeSecret(options.phrase);
    return status;
}
