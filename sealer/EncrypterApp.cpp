#include "sealer/EncrypterApp.h"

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

namespace zub {

CEncrypterApp::CEncrypterApp(CipherEngine& engine)
    : m_outcome(kSealRefused), m_engine(engine), m_bPhraseFromCommandLine(false) {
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
        StopRun(kSealFailed);
        return FALSE;
    }
    KeepSecretsInMemory(m_engine, m_request.phrase);
    SplitCommandLine(m_args, m_lpCmdLine);
    // A token that could not be read would leave the file sealed without
    // what the user asked for, or with a phrase the user did not mean: after
    // the first one's message nothing is sealed, and no dialog asks.
    for (int i = 0; i < m_args.GetCount(); ++i) {
        if (!ReadToken(i))
            return FALSE;
    }
    RecheckPhraseForFormat();
    if (DecideRunMode(m_request.phrase.Text()) == kRunFromCommandLine)
        RunEncryption(FALSE);
    else if (RunDialog())
        RunEncryption(TRUE);
    return FALSE;
}

int CEncrypterApp::ExitInstance() {
    return m_outcome == kSealWritten ? 0 : 1;
}

int CEncrypterApp::StopRun(SealOutcome why) {
    m_outcome = why;
    return 0;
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
    bool strong = m_request.format == kSealStrong;
    OptionCheck check = ApplyOption(token.GetText(), m_request.flags, &hint, &strong);
    m_request.format = strong ? kSealStrong : kSealClassic;
    switch (check) {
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

// The limits count the bytes of CP932, as typed: the format, and with it
// how the phrase is counted, may still change with a later token.
bool CEncrypterApp::AcceptPassword(const MString& token) {
    MString stored;
    if (!MakeStoredPhrase(token.GetText(), stored))
        return false;
    PhraseCheck check =
        CheckPhrase(stored.GetText(), (uint32_t)stored.GetLength(), kCountTyped, kPhraseOpenableBytes);
    if (check == kPhraseFits)
        m_request.phrase.Assign(stored.GetText(), (uint32_t)stored.GetLength());
    WipeString(stored);
    ReportPhraseCheck(check, kPhraseOpenableBytes);
    return check == kPhraseFits;
}

// "STRONG=" follows the phrase on the command line, so the phrase is counted
// again once every token is read, as the chosen format counts it. The phrase
// kept holds the keyed bytes alone: a format that counts them as typed has
// had its check. A phrase refused now is treated as a short one: message
// 107, and the dialog asks instead.
void CEncrypterApp::RecheckPhraseForFormat() {
    if (!m_bPhraseFromCommandLine || PhraseCountingOf(m_request.format) != kCountKeyed)
        return;
    const PassPhrase& phrase = m_request.phrase;
    if (CheckPhrase(phrase.Text(), phrase.Length(), kCountKeyed, kPhraseOpenableBytes) == kPhraseFits)
        return;
    ReportPhraseCheck(kPhraseShort, kPhraseOpenableBytes);
    m_request.phrase.Clear();
}

// False, after its message, when the hint cannot be stored as given: it is
// never stored cut short or without what could not be kept.
bool CEncrypterApp::StoreHint(const char* hint, bool withPrefix) {
    MString stored;
    return MakeStoredText(hint, kStoredHint, stored) &&
           SetRequestHint(m_request, stored.GetText(), withPrefix);
}

BOOL CEncrypterApp::SetInputFile(const char* path) {
    char buffer[kResolvedPathSize];
    char* filePart = 0;
    if (!ResolveFilePath(path, sizeof buffer, buffer, &filePart))
        return FALSE;
    m_request.name.Assign(filePart);
    *filePart = 0;
    m_request.folder.Assign(buffer);
    return TRUE;
}

void CEncrypterApp::ReportFileNotFound(const char* path) {
    zub::ReportFileNotFound(path);
}

// The dialog leaves the phrase and the hint in CP932. The name it checked is
// the one typed; the run converts the name the file has on disk.
BOOL CEncrypterApp::RunDialog() {
    EncryptDlgValues values;
    values.m_strFile.Assign(m_request.folder.GetText());
    values.m_strFile.Append(m_request.name.GetText());
    // As the command line chose, or the defaults.
    values.m_bStrong = m_request.format == kSealStrong;
    values.m_nAction = ActionForFlags(m_request.flags);
    if (ShowEncryptDialog(values) != kIdOk)
        return FALSE;
    m_request.format = values.m_bStrong ? kSealStrong : kSealClassic;
    // The request takes the values even when the file then fails to
    // resolve; no run follows in that case.
    BOOL resolved = SetInputFile(values.m_strFile.GetText());
    if (!resolved) {
        ReportFileNotFound(values.m_strFile.GetText());
        StopRun(kSealFailed);
    }
    m_request.phrase.Assign(values.m_strPassword.GetText(), (uint32_t)values.m_strPassword.GetLength());
    // An empty box keeps a hint from the command line; one that cannot be
    // stored stops the run.
    if (values.m_strHint.GetLength() > 0 &&
        !SetRequestHint(m_request, values.m_strHint.GetText(), values.m_bHintPrefix != FALSE))
        resolved = FALSE;
    m_request.flags = FlagsForAction(values.m_nAction, m_request.flags);
    return resolved;
}

}  // namespace zub
