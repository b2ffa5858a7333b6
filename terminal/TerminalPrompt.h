// Questions asked on the controlling terminal, in place of the dialogs and
// message boxes of the Windows programs. Prompts and answers go through
// /dev/tty, so standard input and output stay free for data and scripts.
// Answers are returned as typed (UTF-8); callers convert them. Prompts are
// printed as safely as any text from outside (TerminalText.h).
#pragma once

#include <string>

namespace zub {

// A line for the person at the terminal, such as a report at the end of a
// conversation; on standard error when there is no terminal.
void TellOnTerminal(const std::string& line);

// True when a terminal is there to ask on.
bool TerminalAvailable();

// One line of text; false at end of input or without a terminal. A line
// holding a NUL byte is refused on the terminal and the question asked again:
// an answer never holds one.
bool PromptLine(const std::string& prompt, std::string& answer);

// As PromptLine, without echoing what is typed.
bool PromptSecret(const std::string& prompt, std::string& answer);

// A path typed at a prompt with "~/" standing for the home folder, as in the
// shell (which expands it on a command line, but never in what is typed).
std::string ExpandHome(const std::string& path);

enum YesNo { AnswerNo, AnswerYes, AnswerNone };

// Asks until the answer is yes or no; AnswerNone without a terminal or at
// end of input.
YesNo AskYesNo(const std::string& question);

}  // namespace zub
