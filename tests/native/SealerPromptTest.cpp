// The native zubseal's questions, answered on a pseudo-terminal as a person
// answers them: the encryption dialog's fields with its checks and messages,
// and the overwrite question followed by the Save As prompt.
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ProgramRun.h"
#include "SealedFixture.h"
#include "SealedReader.h"
#include "cipher/Trailer.h"

using namespace zubtest;

namespace {

const std::string kSealer = ZUB_NATIVE_SEALER;
// Only a guard against a program that hangs; answers normally come at once.
const auto kPatience = std::chrono::seconds(20);

// A program on the slave side of a pseudo-terminal, which is its controlling
// terminal; everything it writes, standard error included, is read here.
class TerminalSession {
public:
    explicit TerminalSession(const std::vector<std::string>& argv) {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
    }
    ~TerminalSession() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    // Waits until text appears after what earlier calls consumed.
    bool Expect(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            size_t at = seen_.find(text, consumed_);
            if (at != std::string::npos) {
                consumed_ = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline || !ReadMore())
                return false;
        }
    }

    // For a question asked without echo the answer must wait until echo is
    // off: switching it off discards what was typed before.
    void Answer(const std::string& line, bool secret = false) {
        if (secret)
            WaitForEchoOff();
        std::string typed = line + "\r";
        ASSERT_EQ((ssize_t)typed.size(), write(master_, typed.data(), typed.size()));
    }

    int Wait() {
        while (ReadMore()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    const std::string& Transcript() const { return seen_; }

private:
    bool ReadMore() {
        pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, 100) < 0)
            return errno == EINTR;
        if (!(p.revents & (POLLIN | POLLHUP)))
            return true;
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;  // EIO: the program has ended and closed the terminal
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\r')  // the terminal's CR LF, and the echo of the answers' CR
                seen_ += buffer[i];
        }
        return true;
    }

    void WaitForEchoOff() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        termios mode;
        while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool ended_ = false;
    std::string seen_;
    size_t consumed_ = 0;
};

TEST(SealerPrompts, AskTheDialogsFieldsWithItsChecks) {
    ScratchDir dir;
    WriteFileBytes(dir / u8"報告書.txt", PatternBytes(5000));
    TerminalSession s({kSealer});

    ASSERT_TRUE(s.Expect(u8"パスワード文: ")) << s.Transcript();
    s.Answer("abc", true);
    ASSERT_TRUE(s.Expect(u8"パスワード文 (確認): ")) << s.Transcript();
    s.Answer("abc", true);
    ASSERT_TRUE(s.Expect(u8"暗号化するファイル: ")) << s.Transcript();
    s.Answer(dir / u8"報告書.txt");
    ASSERT_TRUE(s.Expect(u8"パスワード文のヒント")) << s.Transcript();
    s.Answer(u8"机の中");
    ASSERT_TRUE(s.Expect("[Y/n]: ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect(u8"3: 解読成功後、確認せずにファイルをすぐ実行")) << s.Transcript();
    ASSERT_TRUE(s.Expect(u8"番号 [2]: ")) << s.Transcript();
    s.Answer("3");
    // OK's checks: the phrase is too short, so it is asked for again.
    ASSERT_TRUE(s.Expect(u8"パスワードが短すぎます。\n8文字(日本語4文字)以上入力してください。"))
        << s.Transcript();
    ASSERT_TRUE(s.Expect(u8"パスワード文: ")) << s.Transcript();
    s.Answer(u8"合言葉は山と川", true);
    ASSERT_TRUE(s.Expect(u8"パスワード文 (確認): ")) << s.Transcript();
    s.Answer(u8"合言葉は山と川", true);
    ASSERT_TRUE(s.Expect(u8"暗号ファイル\n" + dir / u8"報告書.EXE" + u8"\nを作成しました。"))
        << s.Transcript();
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(std::string::npos, s.Transcript().find(u8"合言葉は山と川")) << "the phrase is never shown";

    SealedContents sealed = ReadSealed(ReadFileBytes(dir / u8"報告書.EXE"), Cp932(u8"合言葉は山と川"));
    ASSERT_TRUE(sealed.valid);
    EXPECT_EQ(Cp932(u8"報告書.txt"), sealed.name);
    EXPECT_EQ(Cp932(u8"机の中"), sealed.hint.value_or("(none)")) << "the prefix line was declined";
    EXPECT_EQ(zub::kRunAfterDecrypt, sealed.trailer.flags) << "the third item: run at once";
    EXPECT_TRUE(sealed.content == PatternBytes(5000));
}

TEST(SealerPrompts, DecliningTheOverwriteLeadsToSaveAs) {
    ScratchDir dir;
    WriteFileBytes(dir / "report.txt", PatternBytes(100));
    Bytes mine = {'m', 'i', 'n', 'e'};
    WriteFileBytes(dir / "report.EXE", mine);
    TerminalSession s({kSealer, dir / "report.txt", "password"});

    ASSERT_TRUE(s.Expect(u8"は既に存在します。上書きしてよろしいですか？ [y/n] ")) << s.Transcript();
    s.Answer("n");
    ASSERT_TRUE(s.Expect(u8"名前を付けて保存")) << s.Transcript();
    s.Answer(dir / "other");  // no extension: .EXE is added
    EXPECT_EQ(0, s.Wait()) << s.Transcript();
    EXPECT_EQ(mine, ReadFileBytes(dir / "report.EXE"));
    EXPECT_TRUE(ReadSealed(ReadFileBytes(dir / "other.EXE"), "password").content.has_value());
}

}  // namespace
