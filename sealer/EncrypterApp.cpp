#include "sealer/EncrypterApp.h"

#include <string.h>

#include "cipher/strong/StrongTrailer.h"
#include "sealer/AppMessages.h"
#include "sealer/CommandLine.h"
#include "sealer/CommandOptions.h"
#include "sealer/EncryptDialog.h"
#include "sealer/EncryptFields.h"
#include "sealer/ResolveFilePath.h"
#include "sealer/RunMode.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/SecretMemory.h"
#include "sealer/StoredText.h"
#include "sealer/StrongChoice.h"

namespace zub {

CEncrypterApp::CEncrypterApp(CipherEngine& engine)
    : m_nRunResult(0),
      m_bStrong(false),
      m_nIterations(kStrongDefaultIterations),
      m_engine(engine),
      m_bPhraseFromCommandLine(false) {}

CEncrypterApp::~CEncrypterApp() {
    for (int i = 0; i < m_args.GetCount(); ++i)
        WipeString(m_args.GetAt(i));
}

static const CommandEntry commandMap[] = {
    {kIdHelp, &CWinApp::OnHelp},
    {0, 0},
};

const CommandEntry* CEncrypterApp::GetCommandMap() const {
    return commandMap;
}

BOOL CEncrypterApp::InitInstance() {
    // Dialog controls need no switch for their three-dimensional look: the
    // system draws them that way.
    if (!m_engine.Initialize()) {
        AfxMessageBox(IDS_OUT_OF_MEMORY, kMbIconError);
        return FALSE;
    }
    KeepSecretsInMemory(m_engine);
    if (m_args.GetCount() == 0)
        SplitCommandLine(m_args, m_lpCmdLine);
    bool optionRefused = false;
    for (int i = 0; i < m_args.GetCount(); ++i)
        optionRefused |= !ReadToken(i);
    // An option that could not be read would leave the file sealed without
    // what the user asked for: nothing is sealed, and no dialog asks.
    if (optionRefused)
        return FALSE;
    RefuseShortStrongPhrase();
    if (DecideRunMode(m_engine.password) == kRunFromCommandLine)
        m_nRunResult = RunEncryption(FALSE);
    else if (RunDialog())
        m_nRunResult = RunEncryption(TRUE);
    return FALSE;
}

// A refused token never stops the others from being read. False for an
// option token that was too long to be read or whose hint was refused.
bool CEncrypterApp::ReadToken(int index) {
    MString& token = m_args.GetAt(index);
    if (m_args.GetValueAt(index) == kTokenTooLong) {
        ReportArgumentTooLong(index);
        return index < 2;
    }
    if (index == 0) {
        if (!SetInputFile(token.GetText()))
            ReportFileNotFound(token.GetText());
    } else if (index == 1) {
        m_bPhraseFromCommandLine = AcceptPassword(token);
    } else {
        return ApplyOptionToken(token.GetText());
    }
    return true;
}

// The limits count the bytes the phrase is keyed with, in CP932.
bool CEncrypterApp::AcceptPassword(const MString& token) {
    MString stored;
    if (!MakeStoredPhrase(token.GetText(), stored))
        return false;
    PhraseCheck check = CheckPhraseLength(stored.GetLength());
    if (check == kPhraseAccepted && stored.GetLength() > kMaxOpenablePhrase)
        check = kPhraseTooLong;
    switch (check) {
        case kPhraseTooShort:
            ShowLimitMessage(IDS_PASSWORD_TOO_SHORT, kMbIconExclamation, kMinPhraseLength,
                             kMinPhraseLength / 2);
            break;
        case kPhraseTooLong:
            ShowLimitMessage(IDS_PASSWORD_TOO_LONG, kMbIconExclamation, kMaxOpenablePhrase,
                             kMaxOpenablePhrase / 2);
            break;
        case kPhraseAccepted:
            m_engine.SetPassword(stored.GetText());
            break;
    }
    WipeString(stored);
    return check == kPhraseAccepted;
}

// "STRONG=" follows the phrase on the command line, so the strong format's
// own rule is applied once every token is read. A phrase it refuses is
// treated as a short one: message 107, and the dialog asks instead.
void CEncrypterApp::RefuseShortStrongPhrase() {
    const char* phrase = m_engine.password;
    if (!m_bStrong || !m_bPhraseFromCommandLine || !phrase)
        return;
    int length = (int)strlen(phrase);
    if (StrongPhraseLongEnough(phrase, length))
        return;
    ShowLimitMessage(IDS_PASSWORD_TOO_SHORT, kMbIconExclamation, kMinPhraseLength, kMinPhraseLength / 2);
    SecureZero(m_engine.password, (uint32_t)length);
}

// A phrase without the form the decrypting program keys with is refused like
// any other: no password is set. True when it was set.
bool CEncrypterApp::SetStoredPassword(const char* phrase) {
    MString stored;
    bool made = MakeStoredPhrase(phrase, stored);
    if (made)
        m_engine.SetPassword(stored.GetText());
    WipeString(stored);
    return made;
}

bool CEncrypterApp::ApplyOptionToken(const char* token) {
    const char* hint = 0;
    ApplyOption(token, m_engine.trailer.flags, &hint, StrongKeywordRead() ? &m_bStrong : nullptr);
    return !hint || StoreHint(hint, true);
}

// False, after its message, when the hint cannot be stored as given: it is
// never stored cut short or without what could not be kept.
bool CEncrypterApp::StoreHint(const char* hint, bool withPrefix) {
    MString text, storedHint;
    if ((withPrefix && !LoadStoredText(IDS_HINT_PREFIX, text)) ||
        !MakeStoredText(hint, kStoredHint, storedHint))
        return false;
    int prefixLength = text.GetLength();
    text.Append(storedHint.GetText());
    // A longer hint would wrap the block's 16-bit length and be stored garbled.
    if (!m_engine.SetHintBlock(text.GetText())) {
        int limit = kMaxStoredHint - prefixLength;
        ShowLimitMessage(IDS_HINT_TOO_LONG, kMbIconExclamation, limit, limit / 2);
        return false;
    }
    m_strHintText.Assign(text.GetText());
    return true;
}

BOOL CEncrypterApp::SetInputFile(const char* path) {
    char buffer[kResolvedPathSize];
    char* filePart = 0;
    if (!ResolveFilePath(path, sizeof buffer, buffer, &filePart))
        return FALSE;
    m_strName.Assign(filePart);
    *filePart = 0;
    m_strDir.Assign(buffer);
    return TRUE;
}

void CEncrypterApp::ReportFileNotFound(const char* path) {
    zub::ReportFileNotFound(path);
}

BOOL CEncrypterApp::RunDialog() {
    EncryptDlgValues values;
    values.m_strFile.Assign(m_strDir.GetText());
    values.m_strFile.Append(m_strName.GetText());
    values.m_bStrong = m_bStrong;  // as the command line chose
    if (ShowEncryptDialog(values) != kIdOk)
        return FALSE;
    m_bStrong = values.m_bStrong != FALSE;
    // The engine takes the values even when the file then fails to resolve;
    // no run follows in that case.
    BOOL resolved = SetInputFile(values.m_strFile.GetText());
    if (!resolved)
        ReportFileNotFound(values.m_strFile.GetText());
    SetStoredPassword(values.m_strPassword.GetText());
    // An empty box keeps a hint from the command line; one that cannot be
    // stored stops the run.
    if (values.m_strHint.GetLength() > 0 &&
        !StoreHint(values.m_strHint.GetText(), values.m_bHintPrefix != FALSE))
        resolved = FALSE;
    m_engine.trailer.flags = FlagsForAction(values.m_nAction, m_engine.trailer.flags);
    return resolved;
}

}  // namespace zub
