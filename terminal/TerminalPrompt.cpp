#include "TerminalPrompt.h"

#include <fcntl.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

namespace zub {

namespace {

// The controlling terminal, opened once for the life of the process.
FILE* Tty() {
    static FILE* tty = fopen("/dev/tty", "r+");
    return tty;
}

bool ReadAnswer(FILE* tty, std::string& answer) {
    answer.clear();
    int c;
    while ((c = fgetc(tty)) != EOF && c != '\n')
        answer += (char)c;
    if (!answer.empty() && answer.back() == '\r')
        answer.pop_back();
    return c != EOF || !answer.empty();
}

}  // namespace

bool TerminalAvailable() {
    return Tty() != 0;
}

bool PromptLine(const std::string& prompt, std::string& answer) {
    FILE* tty = Tty();
    if (!tty)
        return false;
    fputs(prompt.c_str(), tty);
    fflush(tty);
    return ReadAnswer(tty, answer);
}

bool PromptSecret(const std::string& prompt, std::string& answer) {
    FILE* tty = Tty();
    if (!tty)
        return false;
    fputs(prompt.c_str(), tty);
    fflush(tty);
    int fd = fileno(tty);
    termios saved;
    bool quiet = tcgetattr(fd, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~(tcflag_t)ECHO;
        silent.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &silent);
    }
    bool ok = ReadAnswer(tty, answer);
    if (quiet)
        tcsetattr(fd, TCSAFLUSH, &saved);
    return ok;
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
