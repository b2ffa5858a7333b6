// What the encryption dialog asks for, and the checks its OK button runs
// before the dialog may close. Any front end (dialog or prompts) fills the
// same fields and runs the same checks in the same order.
#pragma once

#include <stdint.h>

#include "framework/Afx.h"
#include "support/MString.h"

namespace zub {

class EncryptDlgValues {
public:
    EncryptDlgValues();
    // Wipes the phrase: the copy the dialog read must not linger in the heap.
    ~EncryptDlgValues();

    MString m_strFile;
    // The phrase and the hint in CP932, the form the sealed file keeps and
    // the form the checks count (each front end converts what was typed).
    MString m_strPassword;
    MString m_strHint;
    int m_nAction;       // index of the after-decryption choice; -1 for none
    BOOL m_bHintPrefix;  // lead the hint with the fixed prefix line
    BOOL m_bStrong;      // seal in the strong format

    EncryptDlgValues(const EncryptDlgValues&) = delete;
    EncryptDlgValues& operator=(const EncryptDlgValues&) = delete;
};

// Overwrites a string's bytes before it lets them go.
void WipeString(MString& text);

// The result of the dialog's checks; the first failing one wins.
enum FieldCheck {
    kFieldsValid,
    kFieldPasswordTooShort,  // message 107
    kFieldPasswordTooLong,   // message 112
    kFieldHintTooLong,       // message 113
    kFieldFileMissing,       // message 109
    kFieldFileDenied,        // message 108: the file's attributes may not be read
    kFieldFileNotFound,      // message 103
};

// Returns 0 when path may be read, otherwise the error number (EACCES ...).
typedef int (*ReadAccessProbe)(const char* path);

// The checks in order: phrase length (counted as the chosen format counts
// it), hint length, a file given, the file readable. probe runs only when
// everything before it passed.
FieldCheck CheckEncryptFields(const EncryptDlgValues& values, ReadAccessProbe probe);

// The trailer's flags after the after-decryption choice at index: 0 nothing,
// 1 run after asking, 2 run at once; any other index leaves flags unchanged.
uint16_t FlagsForAction(int index, uint16_t flags);
// The choice that stands for flags: 0 without RunAfterDecrypt (asking alone
// does nothing), 1 with both bits, 2 with RunAfterDecrypt alone.
int ActionForFlags(uint16_t flags);

}  // namespace zub
