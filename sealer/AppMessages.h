// The sealer's messages: string-table texts filled with their values and
// shown in the framework's message box. One function per way of filling.
#pragma once

#include "framework/Afx.h"
#include "sealer/EncryptFields.h"
#include "sealer/StubImage.h"
#include "support/PhraseRules.h"
#include "support/VMException.h"

namespace zub {

// Texts with "%1" for one string (103, 106, 111, 151). Returns the answer.
int ShowMessageWith(UINT textId, UINT type, const char* argument);
// Texts with "%s" for a path (108, 152).
void ShowPathMessage(UINT textId, UINT type, const char* path);
// Texts with two "%d" for a limit in bytes and in Japanese characters (107,
// 112, 113).
void ShowLimitMessage(UINT textId, UINT type, int bytes, int characters);

// Message 107 or 112 for a phrase the rules refused, maxBytes being the
// longest phrase they let through; nothing for an accepted one.
void ReportPhraseCheck(PhraseCheck check, uint32_t maxBytes);
// Message 103 for path, error icon.
void ReportFileNotFound(const char* path);
// Message 110 with the four values of the failed location.
void ReportResourceError(const StubImage& image);
// The framework's message for a file failure a stream raised; takes the
// exception and deletes it.
void ReportFileException(VMFileException* e);
// Message 150 for the token at index (counting from 0) that did not fit.
void ReportArgumentTooLong(int index);
// The message of a failed dialog check; nothing for kFieldsValid.
void ReportFieldCheck(FieldCheck check, const EncryptDlgValues& values);

}  // namespace zub
