// The framework on a text terminal, for the native programs. A message box
// becomes a line on standard error, "<title>: <text>"; a question and a file
// dialog are asked on the controlling terminal. Without a terminal (or at the
// end of its input) a question is answered No and the user is told so, and a
// file dialog is cancelled.
//
// Texts are UTF-8 here, the terminal's code page, and in the user's language:
// the program's table holds the English texts, translated when loaded
// (gettext), and the program's paths are the system's own bytes.
#pragma once

#include "framework/Afx.h"
#include "framework/StringList.h"

namespace zub {

// The program's string table in English, ended by an entry with id 0. The
// program links it in, as a Windows program links its resources; the
// framework adds its own texts.
extern const StringListEntry afxProgramStrings[];

// Texts a program stores in the files it writes rather than shows, as the
// Windows program's table has them (CP932): loaded unchanged in every
// language. Ended by an entry with id 0.
extern const StringListEntry afxStoredStrings[];

// Runs the application object: its title (when it has none, the file name of
// programPath without directory and extension), InitInstance, ExitInstance.
// Returns ExitInstance's value; an exception that reaches this far is
// reported with the framework's internal-failure message and gives -1.
int AfxRunTerminalApp(const char* programPath);

// Every Yes/No question is answered Yes, without asking.
void AfxSetAnswerYes(bool answerYes);

// The icon of the latest message that reported a failure (kMbIconError or
// kMbIconExclamation), including a question nobody could answer; 0 when none.
UINT AfxLastFailureIcon();

}  // namespace zub
