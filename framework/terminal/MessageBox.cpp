// Message boxes as lines on standard error, questions on the terminal, and
// the string table in the terminal's UTF-8.
#include <stdio.h>

#include <string>

#include "framework/FrameworkStrings.h"
#include "framework/WinApp.h"
#include "framework/terminal/TerminalApp.h"
#include "terminal/Cp932Text.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/TerminalText.h"

namespace zub {

namespace {

const StringListEntry frameworkStrings[] = {ZUB_FRAMEWORK_STRINGS(ZUB_STRING_TEXT){0, 0}};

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
    PrintMessage(text);
    PrintMessage("no answer from a terminal: taken as No (--yes answers Yes)");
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
    PrintMessage(lines);
    return kIdOk;
}

int AfxMessageBox(UINT textId, UINT type) {
    MString text;
    AfxLoadString(textId, text);
    return AfxMessageBox(text.GetText(), type);
}

bool AfxLoadString(UINT textId, MString& text) {
    text.Assign("");
    const char* found = FindText(afxProgramStrings, textId);
    if (!found)
        found = FindText(frameworkStrings, textId);
    if (!found)
        return false;
    text.Assign(Cp932ToUtf8(found).c_str());
    return true;
}

}  // namespace zub
