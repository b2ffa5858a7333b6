#include "sealer/AppMessages.h"

#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"

namespace zub {

int ShowMessageWith(UINT textId, UINT type, const char* argument) {
    MString text;
    AfxFormatString1(text, textId, argument);
    return AfxMessageBox(text.GetText(), type);
}

void ShowPathMessage(UINT textId, UINT type, const char* path) {
    MString pattern, text;
    AfxLoadString(textId, pattern);
    text.Format(pattern.GetText(), path);
    AfxMessageBox(text.GetText(), type);
}

void ShowLimitMessage(UINT textId, UINT type, int bytes, int characters) {
    MString pattern, text;
    AfxLoadString(textId, pattern);
    text.Format(pattern.GetText(), bytes, characters);
    AfxMessageBox(text.GetText(), type);
}

void ReportPhraseCheck(PhraseCheck check, uint32_t maxBytes) {
    switch (check) {
        case kPhraseShort:
            ShowLimitMessage(IDS_PASSWORD_TOO_SHORT, kMbIconExclamation, (int)kPhraseMinBytes,
                             (int)kPhraseMinBytes / 2);
            break;
        case kPhraseLong:
            ShowLimitMessage(IDS_PASSWORD_TOO_LONG, kMbIconExclamation, (int)maxBytes, (int)maxBytes / 2);
            break;
        case kPhraseFits:
            break;
    }
}

void ReportFileNotFound(const char* path) {
    ShowMessageWith(IDS_FILE_NOT_FOUND, kMbIconError, path);
}

void ReportResourceError(const StubImage& image) {
    MString pattern, text;
    AfxLoadString(IDS_RESOURCE_ERROR, pattern);
    text.Format(pattern.GetText(), (unsigned)image.resource, (unsigned)image.size, (unsigned)image.loaded,
                (unsigned)(uintptr_t)image.data);
    AfxMessageBox(text.GetText(), kMbIconError);
}

void ReportFileException(VMFileException* e) {
    AfxReportFileError(e->message ? e->message : "", e->cause, e->systemError);
    delete e;
}

void ReportArgumentTooLong(int index) {
    MString pattern, text;
    AfxLoadString(IDS_ARGUMENT_TOO_LONG, pattern);
    text.Format(pattern.GetText(), index + 1, kMaxTokenLength, kMaxTokenLength / 2);
    AfxMessageBox(text.GetText(), kMbIconExclamation);
}

void ReportFieldCheck(FieldCheck check, const EncryptDlgValues& values) {
    switch (check) {
        case kFieldPasswordTooShort:
            ReportPhraseCheck(kPhraseShort, kPhraseMaxBytes);
            break;
        case kFieldPasswordTooLong:
            ReportPhraseCheck(kPhraseLong, kPhraseMaxBytes);
            break;
        case kFieldHintTooLong:
            ShowLimitMessage(IDS_HINT_TOO_LONG, kMbIconExclamation, kMaxHintLength, kMaxHintLength / 2);
            break;
        case kFieldFileMissing:
            // Asked for without an icon: the framework adds its exclamation.
            AfxMessageBox(IDS_NO_INPUT_FILE, kMbOk);
            break;
        case kFieldFileDenied:
            ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconExclamation, values.m_strFile.GetText());
            break;
        case kFieldFileNotFound:
            ReportFileNotFound(values.m_strFile.GetText());
            break;
        case kFieldsValid:
            break;
    }
}

}  // namespace zub
