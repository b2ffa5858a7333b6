// The permissions of a restored or sealed file, run by an unprivileged user
// with --yes: those of a new file under the user's umask, unless a regular
// file is replaced, whose permission bits it keeps without setuid, setgid or
// sticky. A symbolic link planted at the target lends nothing: neither the
// setuid bit of a program it leads to nor the wider bits of a 0755 file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "SealedFixture.h"
#include "WatchedRun.h"

using namespace zubtest;

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;
const std::string kSealer = ZUB_NATIVE_SEALER;
const char kPhrase[] = "correct horse";

class ResultMode : public WatchedRun {
protected:
    ResultMode() : WatchedRun(kPhrase) {}
};

TEST_F(ResultMode, NewUnderTheUmaskOrThePlainBitsOfTheFileReplaced) {
    ScratchDir elsewhere;
    chmod(elsewhere.Path().c_str(), 0755);  // what the links lead to is within the user's reach
    const Bytes program = {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'};
    std::string setuidProgram = elsewhere / "setuid-program", wide = elsewhere / "wide";
    WriteFileBytes(setuidProgram, program);
    chmod(setuidProgram.c_str(), 04755);
    WriteFileBytes(wide, program);
    chmod(wide.c_str(), 0755);
    uid_t user = UnprivilegedUser();
    std::string target = work / "target";
    // Puts the row's entry at the target.
    auto linkTo = [&](const std::string& to) { return [&, to] { symlink(to.c_str(), target.c_str()); }; };
    auto fileOfTheUser = [&](mode_t mode) {
        return [&, mode] {
            WriteFileBytes(target, {'o', 'l', 'd'});
            chown(target.c_str(), user, (gid_t)-1);
            chmod(target.c_str(), mode);  // after chown, which drops setuid
        };
    };
    struct {
        const char* what;
        std::function<void()> make;
        mode_t under077, under022;  // 0: the default for a new file
    } rows[] = {
        {"nothing", [] {}, 0, 0},
        {"a link to a setuid program", linkTo(setuidProgram), 0, 0},
        {"a link to a 0755 file", linkTo(wide), 0, 0},
        {"a link to nothing", linkTo(elsewhere / "nothing"), 0, 0},
        {"a regular 0640 file", fileOfTheUser(0640), 0640, 0640},
        {"a regular 4755 file", fileOfTheUser(04755), 0755, 0755},
    };
    std::string plain = work / "plain.bin", sealed = work / "sealed.EXE";
    WriteFileBytes(plain, PatternBytes(5000, 3));
    SealRecipe recipe;
    recipe.phrase = kPhrase;
    WriteFileBytes(sealed, Seal(BuildStub(), PatternBytes(5000, 3), recipe));
    chmod(plain.c_str(), 0644);
    chmod(sealed.c_str(), 0644);
    ChildOptions options;
    options.user = user;
    for (const char* tool : {"zubopen", "zubseal"}) {
        std::vector<std::string> command =
            tool == std::string("zubopen")
                ? std::vector<std::string>{kOpener, "--password-file", work / "pw", "-y", "-o", target,
                                           sealed}
                : std::vector<std::string>{kSealer,     "--kdf-iterations",
                                           "100000",    "--password-file",
                                           work / "pw", "-y",
                                           "-o",        target,
                                           plain};
        for (mode_t mask : {077, 022}) {
            std::string umask = mask == 077 ? "077" : "022";
            std::vector<std::string> argv = {"/bin/sh", "-c", "umask " + umask + " && exec \"$@\"", "sh"};
            argv.insert(argv.end(), command.begin(), command.end());
            for (auto& row : rows) {
                std::string what = std::string(tool) + ", umask " + umask + ", over " + row.what;
                unlink(target.c_str());
                row.make();
                ChildOutcome r = RunChild(argv, options);
                ASSERT_EQ(0, r.status) << what << ": " << r.err;
                struct stat st;
                ASSERT_EQ(0, lstat(target.c_str(), &st)) << what;
                EXPECT_TRUE(S_ISREG(st.st_mode)) << what;
                EXPECT_EQ(user, st.st_uid) << what;
                mode_t expected = mask == 077 ? row.under077 : row.under022;
                if (expected == 0)
                    expected = 0666 & ~mask;
                EXPECT_EQ(expected, st.st_mode & 07777) << what;
            }
        }
    }
    // What the links led to is as it was.
    struct stat st;
    ASSERT_EQ(0, stat(setuidProgram.c_str(), &st));
    EXPECT_EQ(04755u, st.st_mode & 07777);
    EXPECT_EQ(program, ReadFileBytes(setuidProgram));
    EXPECT_EQ(program, ReadFileBytes(wide));
    EXPECT_FALSE(access((elsewhere / "nothing").c_str(), F_OK) == 0);
}

}  // namespace
