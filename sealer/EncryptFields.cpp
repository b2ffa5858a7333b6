#include "sealer/EncryptFields.h"

#include <errno.h>

#include "cipher/CipherEngine.h"
#include "cipher/Trailer.h"
#include "sealer/SealerLimits.h"

namespace zub {

EncryptDlgValues::EncryptDlgValues() : m_nAction(-1), m_bHintPrefix(TRUE) {}

EncryptDlgValues::~EncryptDlgValues() {
    WipeString(m_strPassword);
}

void WipeString(MString& text) {
    // The buffer is the string's own heap block; only the const view is public.
    SecureZero(const_cast<char*>(text.GetText()), (uint32_t)text.GetLength());
    text.Clear();
}

PhraseCheck CheckPhraseLength(int length) {
    if (length < kMinPhraseLength)
        return kPhraseTooShort;
    if (length > kMaxPhraseLength)
        return kPhraseTooLong;
    return kPhraseAccepted;
}

FieldCheck CheckEncryptFields(const EncryptDlgValues& values, ReadAccessProbe probe) {
    switch (CheckPhraseLength(values.m_strPassword.GetLength())) {
        case kPhraseTooShort:
            return kFieldPasswordTooShort;
        case kPhraseTooLong:
            return kFieldPasswordTooLong;
        case kPhraseAccepted:
            break;
    }
    if (values.m_strHint.GetLength() > kMaxHintLength)
        return kFieldHintTooLong;
    if (values.m_strFile.GetLength() == 0)
        return kFieldFileMissing;
    int error = probe(values.m_strFile.GetText());
    if (error == EACCES)
        return kFieldFileDenied;
    if (error != 0)
        return kFieldFileNotFound;
    return kFieldsValid;
}

uint16_t FlagsForAction(int index, uint16_t flags) {
    switch (index) {
        case 0:
            return 0;
        case 1:
            return kRunAfterDecrypt | kAskBeforeRun;
        case 2:
            return kRunAfterDecrypt;
        default:
            return flags;
    }
}

}  // namespace zub
