#include "sealer/EncryptFields.h"

#include <errno.h>

#include "cipher/CipherEngine.h"
#include "cipher/Trailer.h"
#include "sealer/SealFormat.h"
#include "sealer/SealerLimits.h"

namespace zub {

EncryptDlgValues::EncryptDlgValues() : m_nAction(-1), m_bHintPrefix(TRUE), m_bStrong(FALSE) {}

EncryptDlgValues::~EncryptDlgValues() {
    WipeString(m_strPassword);
}

void WipeString(MString& text) {
    // The buffer is the string's own heap block; only the const view is public.
    SecureZero(const_cast<char*>(text.GetText()), (uint32_t)text.GetLength());
    text.Clear();
}

FieldCheck CheckEncryptFields(const EncryptDlgValues& values, ReadAccessProbe probe) {
    const MString& phrase = values.m_strPassword;
    PhraseCounting counting = PhraseCountingOf(values.m_bStrong ? kSealStrong : kSealClassic);
    switch (CheckPhrase(phrase.GetText(), (uint32_t)phrase.GetLength(), counting, kPhraseMaxBytes)) {
        case kPhraseShort:
            return kFieldPasswordTooShort;
        case kPhraseLong:
            return kFieldPasswordTooLong;
        case kPhraseFits:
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

int ActionForFlags(uint16_t flags) {
    if (!(flags & kRunAfterDecrypt))
        return 0;
    return (flags & kAskBeforeRun) ? 1 : 2;
}

}  // namespace zub
