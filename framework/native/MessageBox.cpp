// Message boxes as lines on standard error, questions on the terminal, and
// the string table in the user's language.
#include <stdio.h>
#include <string.h>

#include <string>

#include "framework/FrameworkStrings.h"
#include "framework/WinApp.h"
#include "framework/native/TerminalApp.h"
#include "support/VMException.h"
#include "terminal/Cp932Text.h"
#include "terminal/TemporaryFile.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/TerminalText.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

const StringListEntry frameworkStrings[] = {
    {AFX_IDP_PARSE_STRING_SIZE, N_("Enter at most %1 characters.")},
    {AFX_IDS_NO_HELP_FILE, N_("No help file is installed.")},
    {AFX_IDP_INTERNAL_FAILURE, N_("An unexpected error stopped the run.")},
    {0, 0},
};

bool answerYes = false;
UINT lastFailureIcon = 0;

const char* Title() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

// Line breaks of the dialogs (CR LF) become the terminal's.
std::string WithoutCarriageReturns(const char* text) {
    std::string lines;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r')
            lines += *p;
    }
    return lines;
}

// A message names files from the disk or the command line, which may hold
// anything: it reaches the terminal safely.
void PrintMessage(const std::string& text) {
    fprintf(stderr, "%s: %s\n", Title(), ForTerminal(text).c_str());
    fflush(stderr);
}

int AskQuestion(const std::string& text) {
    if (answerYes)
        return kIdYes;
    switch (AskYesNo(text)) {
        case AnswerYes:
            return kIdYes;
        case AnswerNo:
            return kIdNo;
        case AnswerNone:
            break;
    }
    PrintMessage(text + " " + _("(no terminal to answer on: taken as no; --yes answers yes)"));
    lastFailureIcon = kMbIconExclamation;
    return kIdNo;
}

const char* FindText(const StringListEntry* entries, UINT textId) {
    for (const StringListEntry* entry = entries; entry->text; ++entry) {
        if (entry->id == textId)
            return entry->text;
    }
    return 0;
}

// The text of a failed operation, by FileCause.
const char* const kFailedOperation[] = {
    nullptr,
    N_("cannot open %s"),
    N_("cannot read %s"),
    N_("cannot write %s"),
    N_("cannot seek in %s"),
    N_("cannot tell the position in %s"),
};

}  // namespace

void AfxSetAnswerYes(bool yes) {
    answerYes = yes;
}

UINT AfxLastFailureIcon() {
    return lastFailureIcon;
}

int AfxMessageBox(const char* text, UINT type) {
    if ((type & kMbIconMask) == 0)
        type |= kMbIconExclamation;
    std::string lines = WithoutCarriageReturns(text);
    if ((type & kMbYesNo) == kMbYesNo)
        return AskQuestion(lines);
    UINT icon = type & kMbIconMask;
    if (icon == kMbIconError || icon == kMbIconExclamation)
        lastFailureIcon = icon;
    // A report of success belongs to the conversation on the terminal; a
    // run without one stays quiet.
    if (icon == kMbIconInformation) {
        TellOnTerminal(lines);
        return kIdOk;
    }
    PrintMessage(lines);
    return kIdOk;
}

int AfxMessageBox(UINT textId, UINT type) {
    MString text;
    AfxLoadString(textId, text);
    return AfxMessageBox(text.GetText(), type);
}

// One line: the operation, the file (after " : " in the message) and the
// system's reason.
void AfxReportFileError(const char* message, int cause, int systemError) {
    const char* separator = strstr(message, " : ");
    std::string file = separator ? separator + 3 : "";
    bool known = cause >= CauseOpen && cause <= CauseGetPosition && separator;
    std::string line = known ? Format(_(kFailedOperation[cause]), file.c_str()) : std::string(message);
    if (systemError == kErrorTargetNotOurs && separator)
        line = TargetNotOursMessage(file);
    else if (systemError != 0)
        line += std::string(": ") + strerror(systemError);
    else if (cause == CauseRead)
        line += std::string(": ") + _("the file ended before its expected length");
    lastFailureIcon = kMbIconError;
    PrintMessage(line);
}

bool AfxLoadString(UINT textId, MString& text) {
    text.Assign("");
    if (const char* stored = FindText(afxStoredStrings, textId)) {
        text.Assign(Cp932ToUtf8(stored).c_str());
        return true;
    }
    const char* found = FindText(afxProgramStrings, textId);
    if (!found)
        found = FindText(frameworkStrings, textId);
    if (!found)
        return false;
    text.Assign(_(found));
    return true;
}

}  // namespace zub
