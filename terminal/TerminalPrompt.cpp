#include "TerminalPrompt.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "SecretMemory.h"
#include "TerminalText.h"
#include "TerminatingSignals.h"
#include "Translation.h"

namespace zub {

namespace {

// The controlling terminal, opened once for the life of the process.
// Unbuffered, so that no copy of a typed phrase stays in a buffer of the C
// library after the answer has been wiped.
FILE* OpenTty() {
    FILE* tty = fopen("/dev/tty", "r+");
    if (tty)
        setvbuf(tty, nullptr, _IONBF, 0);
    return tty;
}

FILE* Tty() {
    static FILE* tty = OpenTty();
    return tty;
}

bool ReadAnswer(FILE* tty, std::string& answer) {
    answer.clear();
    answer.reserve(16384);  // room for any phrase: growing would leave copies behind
    int c;
    while ((c = fgetc(tty)) != EOF && c != '\n')
        answer += (char)c;
    if (!answer.empty() && answer.back() == '\r')
        answer.pop_back();
    return c != EOF || !answer.empty();
}

// While echo is off, a signal that ends the program must not leave the
// terminal silent: the handler turns echo back on, then hands the signal to
// whoever handled it before (the temporary-file clean-up) or to the default
// action. A signal the program was started with ignored stays ignored.
int g_echoFd = -1;
termios g_echoSaved;
struct sigaction g_previous[_NSIG];

void RestoreEchoAndResignal(int signal) {
    tcsetattr(g_echoFd, TCSANOW, &g_echoSaved);
    PassOnSignal(signal, g_previous);
}

void GuardEcho(int fd, const termios& saved) {
    g_echoFd = fd;
    g_echoSaved = saved;
    CatchTerminatingSignals(RestoreEchoAndResignal, g_previous);
}

void ReleaseEcho() {
    ReleaseTerminatingSignals(g_previous);
}

// An answer holding a NUL would be cut there on its way (a phrase or a name
// is a C string further on), and the rest dropped without a word: it is
// refused whole and the question asked again.
bool RefusedForNul(std::string& answer) {
    if (answer.find('\0') == std::string::npos)
        return false;
    WipeSecret(answer);
    TellOnTerminal(_("the answer holds a NUL byte (Ctrl-@); type it again"));
    return true;
}

void ShowPrompt(FILE* tty, const std::string& prompt) {
    fputs(ForTerminal(prompt).c_str(), tty);  // a prompt may name a file
    fflush(tty);
}

bool ReadUnseen(FILE* tty, std::string& answer) {
    int fd = fileno(tty);
    termios saved;
    bool quiet = tcgetattr(fd, &saved) == 0;
    if (quiet) {
        GuardEcho(fd, saved);
        termios silent = saved;
        silent.c_lflag &= ~(tcflag_t)ECHO;
        silent.c_lflag |= ECHONL;
        tcsetattr(fd, TCSANOW, &silent);  // TCSANOW: what was typed ahead stays
    }
    bool ok = ReadAnswer(tty, answer);
    if (quiet) {
        tcsetattr(fd, TCSANOW, &saved);
        ReleaseEcho();
    }
    return ok;
}

}  // namespace

void TellOnTerminal(const std::string& line) {
    FILE* out = Tty() ? Tty() : stderr;
    fprintf(out, "%s\n", ForTerminal(line).c_str());  // it may name a file
    fflush(out);
}

bool TerminalAvailable() {
    return Tty() != 0;
}

bool PromptLine(const std::string& prompt, std::string& answer) {
    FILE* tty = Tty();
    if (!tty)
        return false;
    do {
        ShowPrompt(tty, prompt);
        if (!ReadAnswer(tty, answer))
            return false;
    } while (RefusedForNul(answer));
    return true;
}

bool PromptSecret(const std::string& prompt, std::string& answer) {
    FILE* tty = Tty();
    if (!tty)
        return false;
    do {
        ShowPrompt(tty, prompt);
        if (!ReadUnseen(tty, answer))
            return false;
    } while (RefusedForNul(answer));
    return true;
}

std::string ExpandHome(const std::string& path) {
    const char* home = getenv("HOME");
    if (path.compare(0, 2, "~/") == 0 && home)
        return home + path.substr(1);
    return path;
}

YesNo AskYesNo(const std::string& question) {
    std::string answer;
    while (PromptLine(question + " [y/n] ", answer)) {
        if (answer == "y" || answer == "Y" || answer == "yes")
            return AnswerYes;
        if (answer == "n" || answer == "N" || answer == "no")
            return AnswerNo;
    }
    return AnswerNone;
}

}  // namespace zub
