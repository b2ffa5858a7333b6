// The framework services every front end of a program offers: message boxes
// with the program's title, texts from the string table, and the types and
// answer codes shared with the dialogs. This header is free of any system
// header, so application code that uses it stays portable; each platform
// supplies the implementation.
#pragma once

#include "support/MString.h"

namespace zub {

typedef int BOOL;
typedef unsigned int UINT;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Message box types and answers. The values are those of the Windows message
// box, so the Windows implementation hands them over unchanged.
enum : UINT {
    kMbOk = 0x00,
    kMbYesNo = 0x04,
    kMbIconError = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconExclamation = 0x30,
    kMbIconInformation = 0x40,
    kMbIconMask = 0xF0,
};
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdYes = 6,
    kIdNo = 7,
};

// Shows text in the program's message box, the application's title as its
// caption. A type without an icon gets the exclamation icon. Returns the
// answer (kIdOk, kIdYes, kIdNo ...).
int AfxMessageBox(const char* text, UINT type);
// The same for a string-table text.
int AfxMessageBox(UINT textId, UINT type);

// Reports a failed file operation: the message of its exception, with the
// error icon. A front end that can say more (the operation, the file and the
// system's reason, in the user's language) does so; the message's form is
// "<operation> Error : <file>", the operation one of FileCause's.
void AfxReportFileError(const char* message, int cause, int systemError);

// Loads a string-table text; false, and text empty, when the id has none.
bool AfxLoadString(UINT textId, MString& text);

// pattern with every "%1" replaced by argument.
void AfxFormatStringText(MString& out, const char* pattern, const char* argument);
// The same for a string-table text.
void AfxFormatString1(MString& out, UINT textId, const char* argument);

}  // namespace zub
