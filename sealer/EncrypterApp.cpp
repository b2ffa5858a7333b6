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
      m_bStrong(true),
      m_nIterations(kStrongDefaultIterations),
      m_bNoProgram(false),
      m_engine(engine),
      m_bPhraseFromCommandLine(false) {
    // As the Windows zip lays them out beside zubseal.exe.
    m_pszReadMeJapanese = "README-ja.txt";
    m_pszReadMeEnglish = "README-en.txt";
    m_nReadMeMissingText = IDS_README_MISSING;
}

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
    // A token that could not be read would leave the file sealed without
    // what the user asked for, or with a phrase the user did not mean: after
    // the first one's message nothing is sealed, and no dialog asks.
    for (int i = 0; i < m_args.GetCount(); ++i) {
        if (!ReadToken(i))
            return FALSE;
    }
    RefuseShortStrongPhrase();
    if (DecideRunMode(m_engine.password) == kRunFromCommandLine)
        m_nRunResult = RunEncryption(FALSE);
    else if (RunDialog())
        m_nRunResult = RunEncryption(TRUE);
    return FALSE;
}

int CEncrypterApp::ExitInstance() {
    return m_nRunResult == 1 ? 0 : 1;
}

// False, after its message, for a token that ends the program: an option
// too long to be read, a hint that cannot be stored, and anything that is
// neither the file, the phrase nor a known keyword with a value it takes.
// A file or phrase that is refused leaves the dialog to ask instead. A
// keyword in the phrase's place is read as a keyword, never as the phrase:
// the dialog then asks for the phrase.
bool CEncrypterApp::ReadToken(int index) {
    MString& token = m_args.GetAt(index);
    if (m_args.GetValueAt(index) == kTokenTooLong) {
        ReportArgumentTooLong(index);
        return index < 2;
    }
    if (index == 0) {
        if (!SetInputFile(token.GetText()))
            ReportFileNotFound(token.GetText());
        return true;
    }
    const char* hint = 0;
    switch (ApplyOption(token.GetText(), m_engine.trailer.flags, &hint,
                        StrongKeywordRead() ? &m_bStrong : nullptr)) {
        case kOptionApplied:
            return !hint || StoreHint(hint, true);
        case kOptionUnknown:
            if (index == 1) {
                m_bPhraseFromCommandLine = AcceptPassword(token);
                return true;
            }
            break;
        case kOptionBadValue:
            break;
    }
    ShowMessageWith(IDS_ARGUMENT_NOT_RECOGNIZED, kMbIconExclamation, token.GetText());
    return false;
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
    // As the command line chose, or the defaults.
    values.m_bStrong = m_bStrong;
    values.m_nAction = ActionForFlags(m_engine.trailer.flags);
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
