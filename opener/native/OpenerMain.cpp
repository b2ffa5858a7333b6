// zubopen for Linux: restores the file sealed in a self-decrypting .EXE,
// asking on the terminal what the Windows stub asks in its dialog. Quiet
// when all goes well; every failure is one line on standard error and an
// exit status a script can tell apart.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "NativeAfterDecryption.h"
#include "OpenerOptions.h"
#include "SealedFileReader.h"
#include "ShownHint.h"
#include "opener/StubLimits.h"
#include "platform/FileTimes.h"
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

const char kProgram[] = "zubopen";

// Messages name files and repeat arguments: they reach the terminal safely.
int Fail(int status, const std::string& message) {
    fprintf(stderr, "%s: %s\n", kProgram, ForTerminal(message).c_str());
    return status;
}

void Wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
}

// The sealed file, open for reading.
struct SealedInput {
    int fd = -1;
    uint64_t size = 0;
    std::string shownName;
    std::string folder;  // where the restored file goes by default, with its "/"; empty: here
    struct stat status = {};
    FilesRead reading;  // what an output must not be

    ~SealedInput() {
        if (fd >= 0)
            close(fd);
    }
};

// A named pipe is never waited on: opened without blocking and refused, as
// every file that is not a regular one. Standard input is read only when
// asked for with "-", and kept in a file first, since the format is read
// from the end.
int OpenSealedInput(const std::string& path, SealedInput& in) {
    std::string error;
    if (path == "-") {
        in.shownName = _("standard input");
        if (fstat(0, &in.status) == 0 && S_ISREG(in.status.st_mode)) {
            in.fd = dup(0);
            in.size = (uint64_t)in.status.st_size;
        } else if (!SpoolStandardInput(in.fd, in.size, error)) {
            return Fail(kExitIoFailure, error);
        }
        if (in.fd < 0 || fstat(in.fd, &in.status) != 0)
            return Fail(kExitIoFailure, in.shownName + ": " + strerror(errno));
        in.reading.Add(in.fd);
        in.reading.Add(0);
        return kExitSuccess;
    }
    in.shownName = path;
    size_t slash = path.rfind('/');
    in.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    in.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0 || fstat(in.fd, &in.status) != 0)
        return Fail(kExitIoFailure, path + ": " + strerror(errno));
    if (S_ISDIR(in.status.st_mode))
        return Fail(kExitIoFailure, path + ": " + strerror(EISDIR));
    if (!S_ISREG(in.status.st_mode))
        return Fail(kExitUsage,
                    Format(_("%s is not a regular file (give - to read a sealed file from standard input)"),
                           path.c_str()));
    fcntl(in.fd, F_SETFL, fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);
    in.size = (uint64_t)in.status.st_size;
    in.reading.Add(in.fd);
    return kExitSuccess;
}

// Restored bytes into a descriptor, with a progress bar for long runs.
class DescriptorOutput : public PlainOutput {
public:
    DescriptorOutput(int fd, const std::string& name) : fd_(fd), name_(name) {}

    bool Put(const uint8_t* data, uint64_t size, std::string& error) override {
        if (fd_ < 0 || WriteAll(fd_, data, size))
            return true;
        error = Format(_("cannot write %s"), name_.c_str()) + ": " + strerror(errno);
        return false;
    }

    void Progress(uint64_t done, uint64_t total) override {
        if (!bar_)
            bar_.reset(new ProgressBar(total));
        bar_->Update(done);
    }

private:
    int fd_;  // -1: nowhere (--test)
    std::string name_;
    std::unique_ptr<ProgressBar> bar_;
};

struct Session {
    const OpenerOptions& options;
    SealedInput& input;
    SealedFileReader& reader;
    bool interactive;  // the phrase is asked on the terminal, so it may be asked again
};

// The phrase as the stub keys with it: CP932, without its trailing line
// breaks, and not empty after that. Returns kExitSuccess or the status to
// end with; `message` says what is wrong.
int CheckPhrase(const std::string& utf8, std::string& cp932, std::string& message) {
    if (!Utf8ToCp932(utf8, cp932)) {
        message = _("the password phrase has characters without a Shift-JIS (CP932) form");
        return kExitUsage;
    }
    DropTrailingLineBreaks(cp932);
    if (cp932.empty()) {
        message = _("the password phrase is empty");
        return kExitUsage;
    }
    if (cp932.size() >= kPhraseControlLimit) {
        message = _("the password phrase is longer than the 4095 bytes a sealed file can be opened with");
        return kExitUsage;
    }
    return kExitSuccess;
}

// Asks for (or reads) the phrase and hands it to the reader.
int ObtainPhrase(Session& s) {
    std::string phrase, cp932, message;
    int status = kExitSuccess;
    if (!s.interactive) {
        switch (ReadPasswordFile(s.options.passwordFile, phrase, message)) {
            case kPasswordRead:
                status = CheckPhrase(phrase, cp932, message);
                break;
            case kPasswordUnreadable:
                status = kExitIoFailure;
                break;
            case kPasswordInvalid:
                status = kExitUsage;
                break;
        }
    } else {
        for (;;) {
            if (!PromptSecret(_("Password phrase: "), phrase)) {
                status = kExitUsage;
                message = _("no password phrase given");
                break;
            }
            status = CheckPhrase(phrase, cp932, message);
            Wipe(phrase);
            if (status == kExitSuccess)
                break;
            Fail(status, message);
        }
    }
    Wipe(phrase);
    if (status == kExitSuccess)
        s.reader.SetPhrase(cp932);
    Wipe(cp932);
    return status == kExitSuccess ? status : Fail(status, message);
}

// Obtains the phrase and, where the format can tell at once, makes sure it
// opens the file before any output exists; a wrong one typed on the
// terminal is asked for again, as the stub brings its dialog back.
int UnlockWithPhrase(Session& s) {
    for (;;) {
        if (int status = ObtainPhrase(s))
            return status;
        Failure failure;
        if (s.reader.VerifyPhrase(failure))
            return kExitSuccess;
        Fail(failure.status, failure.message);
        if (!(s.interactive && failure.status == kExitWrongPhrase))
            return failure.status;
    }
}

// Runs the restore into `output`; after a wrong phrase typed on the
// terminal, asks for it again and tries once more, as the stub brings its
// dialog back. Returns the status to end with.
int RestoreInto(Session& s, PlainOutput& output) {
    for (;;) {
        Failure failure;
        if (s.reader.Restore(output, failure))
            return kExitSuccess;
        Fail(failure.status, failure.message);
        if (!(s.interactive && failure.status == kExitWrongPhrase))
            return failure.status;
        if (int status = ObtainPhrase(s))
            return status;
    }
}

// The default save path: the stored name beside the sealed file. A stored
// name "-" is a file of that name, never standard output.
std::string DefaultTarget(const Session& s) {
    std::string target = s.input.folder + Cp932ToUtf8(s.reader.Info().name);
    return target == "-" ? "./-" : target;
}

// An existing entry may be replaced: asked on the terminal, or --yes. When
// the answer is no, another name is asked for, as the sealer does. Returns
// kExitSuccess with `target` possibly changed.
int ConfirmReplace(Session& s, std::string& target, bool& again) {
    again = false;
    if (s.options.assumeYes)
        return kExitSuccess;
    YesNo answer = AskYesNo(Format(_("%s exists. Replace it?"), target.c_str()));
    if (answer == AnswerYes)
        return kExitSuccess;
    if (answer == AnswerNone)
        return Fail(kExitUsage, Format(_("%s exists: give --yes to replace it"), target.c_str()));
    std::string other;
    if (!PromptLine(_("Save as (empty to cancel): "), other) || other.empty())
        return kExitUsage;  // the user's own choice: nothing to report
    target = ExpandHome(other);
    again = true;
    return kExitSuccess;
}

// Restored into a temporary file beside the target, which takes the
// target's place (the link itself, for a link) only when complete.
int RestoreToFile(Session& s, const std::string& target) {
    struct stat t;
    if (lstat(target.c_str(), &t) == 0 && !S_ISLNK(t.st_mode) && access(target.c_str(), W_OK) != 0)
        return Fail(kExitIoFailure, Format(_("cannot create %s"), target.c_str()) + ": " + strerror(errno));
    TemporaryFile temporary;
    if (!temporary.CreateBeside(target))
        return Fail(kExitIoFailure, Format(_("cannot create %s"), target.c_str()) + ": " + strerror(errno));
    DescriptorOutput output(temporary.Descriptor(), target);
    if (int status = RestoreInto(s, output))
        return status;
    if (!temporary.Commit(target))
        return Fail(kExitIoFailure, WriteFailureMessage(target, errno));
    uint32_t error;
    const SealedFileInfo& info = s.reader.Info();
    platform::WriteFileTimes(target.c_str(), info.creationTime, info.lastWriteTime, error);
    return kExitSuccess;
}

int InputAsTarget(const std::string& target) {
    return Fail(kExitIoFailure,
                Format(_("cannot create %s: it is the sealed file being read"), StreamName(target).c_str()));
}

int RestoreToStream(Session& s, const std::string& target) {
    if (s.options.openDocument)
        return Fail(kExitUsage,
                    Format(_("--open needs a file to open, and %s is none"), StreamName(target).c_str()));
    int fd;
    std::string error;
    if (!OpenStreamTarget(target, fd, error))
        return Fail(kExitUsage, error);
    // What was opened is what gets written: told apart from the input by
    // the descriptor itself, whatever the name led to a moment before.
    if (s.input.reading.IncludesDescriptor(fd)) {
        if (fd != 1)
            close(fd);
        return InputAsTarget(target);
    }
    DescriptorOutput output(fd, StreamName(target));
    int status = RestoreInto(s, output);
    if (fd != 1 && close(fd) != 0 && status == kExitSuccess)
        status = Fail(kExitIoFailure, Format(_("cannot write %s"), target.c_str()) + ": " + strerror(errno));
    return status;
}

// The save path: --out, or the default, which the terminal may change.
int ChooseTarget(Session& s, std::string& target) {
    target = s.options.outPath;
    if (target.empty()) {
        target = DefaultTarget(s);
        std::string typed;
        if (s.interactive && PromptLine(Format(_("Save to [%s]: "), target.c_str()), typed) && !typed.empty())
            target = ExpandHome(typed);
    }
    if (target.empty() || target.back() == '/')
        return Fail(kExitUsage,
                    _("give a file name to save to (the sealed file stores no usable name): --out PATH"));
    return kExitSuccess;
}

void Report(const Session& s, const std::string& target, bool toStream) {
    bool launch = false;
    std::string lines = AfterDecryptionReport(s.reader.Info().flags, target, s.options.openDocument, launch);
    if (toStream)
        lines = Format(_("restored %s to %s"), Cp932ForTerminal(s.reader.Info().name.c_str()).c_str(),
                       StreamName(target).c_str());
    if (s.options.verbose) {
        size_t start = 0;
        for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
            Fail(kExitSuccess, lines.substr(start, end - start));
        Fail(kExitSuccess, lines.substr(start));
    } else if (s.interactive && !s.options.quiet) {
        TellOnTerminal(lines);
    }
    if (launch && !OpenWithDesktop(target))
        Fail(kExitSuccess, _("xdg-open could not be started"));
}

int Restore(Session& s) {
    std::string target;
    if (int status = ChooseTarget(s, target))
        return status;
    for (;;) {
        TargetCheck check = CheckTarget(target, &s.input.reading);
        if (check.isInput)
            return InputAsTarget(target);
        if (check.kind == kTargetRefused)
            return Fail(check.systemRefusal ? kExitIoFailure : kExitUsage, target + ": " + check.reason);
        if (check.kind == kTargetStream) {
            if (int status = RestoreToStream(s, target))
                return status;
            Report(s, target, true);
            return kExitSuccess;
        }
        bool again = false;
        if (check.kind == kTargetExisting) {
            if (int status = ConfirmReplace(s, target, again))
                return status;
            if (again)
                continue;
        }
        if (int status = RestoreToFile(s, target))
            return status;
        Report(s, target, false);
        return kExitSuccess;
    }
}

int Test(Session& s) {
    DescriptorOutput nowhere(-1, std::string());
    if (int status = RestoreInto(s, nowhere))
        return status;
    if (s.options.verbose)
        Fail(kExitSuccess,
             Format(_("%s: the phrase is right and every piece is sound"), s.input.shownName.c_str()));
    return kExitSuccess;
}

int Run(const OpenerOptions& options) {
    SealedInput input;
    if (int status = OpenSealedInput(options.sealedPath, input))
        return status;
    Failure failure;
    std::unique_ptr<SealedFileReader> reader = OpenSealedFile(input.fd, input.size, input.shownName, failure);
    if (!reader)
        return Fail(failure.status, failure.message);
    ProgramPart program;
    std::optional<uint64_t> programLength = reader->Info().programLength;
    if (programLength && !CheckProgramPart(input.fd, *programLength, program))
        return Fail(kExitIoFailure,
                    Format(_("cannot read %s"), input.shownName.c_str()) + ": " + strerror(errno));
    if (options.info) {
        const SealedFileInfo& info = reader->Info();
        fputs((options.json ? InfoAsJson(info, program) : DescribeInfo(info, program)).c_str(), stdout);
        return kExitSuccess;
    }
    // Whoever swapped the program in front of the content may have swapped
    // it for anything; the content can still be taken out here, safely.
    if (programLength && program.origin == kProgramUnknown)
        Fail(kExitSuccess, UnknownProgramWarning(input.shownName));
    Session s = {options, input, *reader, options.passwordFile.empty()};
    if (s.interactive && !TerminalAvailable())
        return Fail(kExitUsage, _("no terminal to ask for the password phrase on: give --password-file"));
    if (s.interactive && !options.quiet && reader->Info().hint)
        TellOnTerminal(ShownHint(*reader->Info().hint));
    if (int status = UnlockWithPhrase(s))
        return status;
    return options.test ? Test(s) : Restore(s);
}

}  // namespace

int main(int argc, char** argv) {
    KeepProcessPrivate();
    StartTranslation();
    OpenerOptions options;
    std::string error;
    if (!ParseOpenerOptions(argc, argv, options, error)) {
        Fail(kExitUsage, error);
        fprintf(stderr, "%s\n", Format(_("Try '%s --help'."), kProgram).c_str());
        return kExitUsage;
    }
    if (options.showHelp) {
        fputs(OpenerHelp().c_str(), stdout);
        return kExitSuccess;
    }
    if (options.showVersion) {
        printf("%s %s\n", kProgram, ZUB_VERSION);
        return kExitSuccess;
    }
    if (options.quiet)
        SuppressProgress();
    return Run(options);
}
