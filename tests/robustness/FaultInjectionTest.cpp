// Faults from outside, injected into real runs of the native programs: a full
// disk (a small tmpfs the test mounts, and a file-size limit), targets that
// may not be written (as an unprivileged user, on a read-only mount, a
// directory, a device, a pipe, a locked file), and inputs changed while a run
// reads them. Each run must say what failed, end with a non-zero status,
// leave no partial output and leave an existing target as it was.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProcess.h"
#include "SealedFixture.h"
#include "native/ProgramRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const char kPhrase[] = "correct horse";
const Bytes kPrevious = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A tmpfs of its own under a folder, unmounted with the object. Mounting
// needs the privilege to do it; without, Mounted() is false.
class SmallDisk {
public:
    SmallDisk(const std::string& at, size_t bytes) : at_(at) {
        mkdir(at_.c_str(), 0777);
        std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        mounted_ = mount("zubtest", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() { return mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string at_;
    bool mounted_ = false;
};

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        // Readable by the unprivileged user the permission cases run as.
        chmod(dir.Path().c_str(), 0755);
        content = PatternBytes(1 << 20, 5);
        SealRecipe recipe;
        recipe.phrase = kPhrase;
        recipe.name = "report.doc";
        recipe.hint = "hint";
        Write("sealed.exe", Seal(BuildStub(), content, recipe));
        Write("pw", Bytes(kPhrase, kPhrase + strlen(kPhrase)));
        Write("report.txt", content);
    }
    void Write(const std::string& name, const Bytes& bytes, mode_t mode = 0644) {
        WriteFileBytes(dir / name, bytes);
        chmod((dir / name).c_str(), mode);
    }
    ChildOutcome Open(const std::string& target, ChildOptions options = ChildOptions()) {
        return RunChild(
            {kOpener, "--password-file", dir / "pw", "--yes", "--out", target, dir / "sealed.exe"}, options);
    }
    ChildOutcome SealTo(const std::string& target, ChildOptions options = ChildOptions(),
                        const std::string& input = "report.txt") {
        // The least iteration count: the faults come after the key.
        return RunChild({kSealer, "--kdf-iterations", "100000", "--password-file", dir / "pw", "--yes",
                         "--out", target, dir / input},
                        options);
    }
    static ChildOptions AsUnprivileged() {
        ChildOptions options;
        if (geteuid() == 0)
            options.user = UnprivilegedUser();
        return options;
    }

    ScratchDir dir;
    Bytes content;
};

std::string OpenerWriteFailed(const std::string& target) {
    return "zubopen: cannot write " + target + ": ";
}

// --- a full disk -----------------------------------------------------------

TEST_F(Faults, FullDiskWhileOpeningOrSealing) {
    SmallDisk disk(dir / "disk", 256 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here; FileSizeLimit covers a full disk";
    std::cout << "disk full by: a 256 KiB tmpfs mounted by the test\n";
    for (bool existing : {false, true}) {
        std::string restored = dir / "disk/report.doc", sealed = dir / "disk/report.EXE";
        if (existing) {
            WriteFileBytes(restored, kPrevious);
            WriteFileBytes(sealed, kPrevious);
        }
        ChildOutcome r = Open(restored);
        EXPECT_EQ(4, r.status) << r.err;
        EXPECT_TRUE(Contains(r.err, OpenerWriteFailed(restored) + strerror(ENOSPC))) << r.err;
        r = SealTo(sealed);
        EXPECT_EQ(4, r.status) << r.err;
        EXPECT_EQ("zubseal: cannot write " + sealed + ": " + strerror(ENOSPC) + "\n", r.err);
        std::vector<std::string> left = ListDir(dir / "disk");
        if (existing) {
            EXPECT_EQ((std::vector<std::string>{"report.EXE", "report.doc"}), left);
            EXPECT_EQ(kPrevious, ReadFileBytes(restored));
            EXPECT_EQ(kPrevious, ReadFileBytes(sealed));
        } else {
            EXPECT_TRUE(left.empty()) << left[0];
        }
    }
}

// The limit applies where no mount can be made, and it is a fault of its own:
// a process over its limit is ended by SIGXFSZ unless it ignores that signal.
TEST_F(Faults, FileSizeLimit) {
    std::cout << "disk full by: RLIMIT_FSIZE of 100 KiB\n";
    ChildOptions limited;
    limited.fileSizeLimit = 100 * 1024;
    Write("report.doc", kPrevious);
    Write("report.EXE", kPrevious);
    ChildOutcome r = Open(dir / "report.doc", limited);
    EXPECT_EQ(4, r.status) << r.err;
    EXPECT_TRUE(Contains(r.err, OpenerWriteFailed(dir / "report.doc") + strerror(EFBIG))) << r.err;
    r = SealTo(dir / "report.EXE", limited);
    EXPECT_EQ(4, r.status) << r.err;
    EXPECT_EQ("zubseal: cannot write " + dir / "report.EXE" + ": " + strerror(EFBIG) + "\n", r.err);
    EXPECT_EQ(kPrevious, ReadFileBytes(dir / "report.doc"));
    EXPECT_EQ(kPrevious, ReadFileBytes(dir / "report.EXE"));
    EXPECT_EQ((std::vector<std::string>{"pw", "report.EXE", "report.doc", "report.txt", "sealed.exe"}),
              ListDir(dir.Path()));
}

// --- targets that cannot be written ----------------------------------------

struct Unwritable {
    const char* what;
    std::string target;  // under the scratch folder
    bool unprivileged;
    std::string openerMessage, sealerMessage;  // after "<program>: "; <target> stands for the target
};

std::string Filled(std::string text, const std::string& target) {
    size_t at = text.find("<target>");
    return at == std::string::npos ? text : text.replace(at, 8, target);
}

TEST_F(Faults, TargetsThatMayNotBeWritten) {
    mkdir((dir / "readonly").c_str(), 0555);
    mkdir((dir / "folder").c_str(), 0755);
    mkdir((dir / "open").c_str(), 0777);
    Write("open/kept.doc", kPrevious, 0444);
    std::string denied = strerror(EACCES);
    std::vector<Unwritable> rows = {
        {"read-only folder", "readonly/x", true, "cannot create <target>: " + denied,
         "cannot open <target>: " + denied},
        {"read-only file in a writable folder", "open/kept.doc", true, "cannot create <target>: " + denied,
         "cannot open <target>: " + denied},
        {"a folder", "folder", false, "<target>: Is a directory", "<target>: Is a directory"},
    };
    SmallDisk disk(dir / "rofs", 64 * 1024);
    if (disk.Mounted() && disk.MakeReadOnly())
        rows.push_back({"a read-only mount, even for root", "rofs/x", false,
                        "cannot create <target>: " + std::string(strerror(EROFS)),
                        "cannot open <target>: " + std::string(strerror(EROFS))});
    for (const Unwritable& row : rows) {
        std::string target = dir / row.target;
        ChildOptions options = row.unprivileged ? AsUnprivileged() : ChildOptions();
        ChildOutcome r = Open(target, options);
        EXPECT_EQ(4, r.status) << row.what << ": " << r.err;
        EXPECT_EQ("zubopen: " + Filled(row.openerMessage, target) + "\n", r.err) << row.what;
        r = SealTo(target, options);
        EXPECT_EQ(4, r.status) << row.what << ": " << r.err;
        EXPECT_EQ("zubseal: " + Filled(row.sealerMessage, target) + "\n", r.err) << row.what;
    }
    EXPECT_EQ(kPrevious, ReadFileBytes(dir / "open/kept.doc"));
    EXPECT_EQ((std::vector<std::string>{}), ListDir(dir / "readonly"));
    EXPECT_EQ((std::vector<std::string>{"kept.doc"}), ListDir(dir / "open"));
    EXPECT_EQ((std::vector<std::string>{}), ListDir(dir / "folder"));
}

// Another program holding the sealed file it is about to replace: the
// sharing modes, which advisory locks stand for here, keep it out.
TEST_F(Faults, SealedFileInUseByAnotherProgram) {
    Write("report.EXE", kPrevious);
    int holder = open((dir / "report.EXE").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(0, flock(holder, LOCK_SH));
    ChildOutcome r = SealTo(dir / "report.EXE");
    close(holder);
    EXPECT_EQ(4, r.status) << r.err;
    EXPECT_EQ("zubseal: cannot open " + dir / "report.EXE" + ": " + strerror(EACCES) + "\n", r.err);
    EXPECT_EQ(kPrevious, ReadFileBytes(dir / "report.EXE"));
}

// --- inputs changed during a run --------------------------------------------

// The opener reads the trailer and blocks before the phrase comes in: what
// is done to the sealed file then happens between start-up and the run.
TEST_F(Faults, SealedFileChangedAfterStartUp) {
    struct {
        const char* what;
        void (*change)(const std::string& sealed);
        int status;
        const char* message;  // nullptr: restored in full
    } rows[] = {
        {"cut inside the last chunk",
         [](const std::string& s) { ASSERT_EQ(0, truncate(s.c_str(), 1 << 19)); }, 4,
         "zubopen: cannot read <sealed>: the file ended before its expected length\n"},
        {"overwritten with zeros",
         [](const std::string& s) {
             Bytes zeros(ReadFileBytes(s).size(), 0);
             int fd = open(s.c_str(), O_WRONLY);
             ASSERT_EQ((ssize_t)zeros.size(), write(fd, zeros.data(), zeros.size()));
             close(fd);
         },
         2, "zubopen: <sealed>: wrong password phrase, or the file was changed\n"},
        {"deleted (still open)", [](const std::string& s) { ASSERT_EQ(0, unlink(s.c_str())); }, 0, nullptr},
    };
    Bytes sealed = ReadFileBytes(dir / "sealed.exe");
    for (auto& row : rows) {
        Write("report.doc", kPrevious);
        WriteFileBytes(dir / "sealed.exe", sealed);
        Child opener({kOpener, "--password-file", "-", "--yes", dir / "sealed.exe"}, ChildOptions(), true);
        ASSERT_TRUE(opener.WaitUntilReadingInput()) << row.what;
        row.change(dir / "sealed.exe");
        opener.Feed(kPhrase);
        ChildOutcome r = opener.Finish();
        EXPECT_EQ(row.status, r.status) << row.what << ": " << r.err;
        if (row.message) {
            std::string message = row.message;
            size_t at = message.find("<sealed>");
            if (at != std::string::npos)
                message.replace(at, 8, dir / "sealed.exe");
            EXPECT_EQ(message, r.err) << row.what;
            EXPECT_EQ(kPrevious, ReadFileBytes(dir / "report.doc")) << row.what;
        } else {
            EXPECT_EQ(content, ReadFileBytes(dir / "report.doc")) << row.what;
        }
        std::vector<std::string> left = ListDir(dir.Path());
        for (const std::string& name : left)
            EXPECT_NE('.', name[0]) << row.what << ": temporary file " << name << " left";
    }
}

// Stops the sealer once its sealed file, growing in `folder`, holds a few
// chunks but not yet all of an input of `size` bytes. False when the run got
// past that point before it could be stopped.
bool StopEarlyInTheRun(Child& sealer, const std::string& folder, size_t size) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string written;
        bool named;
        struct stat st;
        if (FindOutputUnderWay(sealer.Pid(), folder, written, named) && stat(written.c_str(), &st) == 0 &&
            st.st_size > 2 * 65544) {
            kill(sealer.Pid(), SIGSTOP);
            // Whatever it wrote meanwhile, it must still have input to read.
            return stat(written.c_str(), &st) == 0 && (size_t)st.st_size < size / 2;
        }
        if (FileExists(folder + "/big.EXE"))
            return false;
    }
    return false;
}

// The sealer is stopped early in its run, the input is changed, and it goes
// on: a shorter input is a read failure, a deleted one (still open) is
// sealed in full. A machine too quick to be caught gets a larger input.
TEST_F(Faults, InputChangedDuringSealing) {
    if (geteuid() != 0)
        GTEST_SKIP()
            << "needs root: the run is watched through /proc/PID/fd of a process that keeps others out";
    struct {
        const char* what;
        bool truncated;
    } rows[] = {{"input cut short", true}, {"input deleted", false}};
    for (auto& row : rows) {
        for (size_t size = 8 << 20;; size *= 4) {
            ASSERT_LE(size, (size_t)128 << 20)
                << row.what << ": the sealer could never be stopped in its run";
            ScratchDir work;
            std::string input = work / "big.bin", output = work / "big.EXE";
            WriteFileBytes(input, PatternBytes(size, 3));
            WriteFileBytes(work / "pw", Bytes(kPhrase, kPhrase + strlen(kPhrase)));
            Child sealer({kSealer, "--kdf-iterations", "100000", "--password-file", work / "pw", input},
                         ChildOptions());
            if (!StopEarlyInTheRun(sealer, work.Path(), size))
                continue;
            if (row.truncated)
                ASSERT_EQ(0, truncate(input.c_str(), 1 << 20));
            else
                ASSERT_EQ(0, unlink(input.c_str()));
            kill(sealer.Pid(), SIGCONT);
            ChildOutcome r = sealer.Finish();
            if (row.truncated) {
                EXPECT_EQ(4, r.status) << r.err;
                EXPECT_EQ("zubseal: cannot read " + input + ": the file ended before its expected length\n",
                          r.err);
                EXPECT_EQ((std::vector<std::string>{"big.bin", "pw"}), ListDir(work.Path()));
                break;
            }
            EXPECT_EQ(0, r.status) << r.err;
            ChildOutcome opened =
                RunChild({kOpener, "--password-file", work / "pw", "--out", work / "back", output});
            EXPECT_EQ(0, opened.status) << opened.err;
            EXPECT_TRUE(PatternBytes(size, 3) == ReadFileBytes(work / "back")) << row.what;
            break;
        }
    }
}

}  // namespace
