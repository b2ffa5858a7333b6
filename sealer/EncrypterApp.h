// The sealer's application object. InitInstance does all the work: it reads
// the command line into the sealing request, then seals at once (a phrase
// was given) or shows the encryption dialog first, and returns FALSE so the
// program ends.
#pragma once

#include "cipher/CipherEngine.h"
#include "framework/WinApp.h"
#include "sealer/OutputName.h"
#include "sealer/SealOutcome.h"
#include "sealer/SealRequest.h"
#include "support/MString.h"
#include "support/MStringList.h"

namespace zub {

class SealWriter;

class CEncrypterApp : public CWinApp {
public:
    // engine: the program's one cipher engine, which outlives the application.
    explicit CEncrypterApp(CipherEngine& engine);
    // Wipes the tokens: one of them may be the phrase.
    ~CEncrypterApp() override;

    BOOL InitInstance() override;
    // The process's exit status: 0 when a sealed file was written, 1
    // otherwise (a refused token, a cancelled dialog, a failed run).
    int ExitInstance() override;

    // Resolves path into the request's folder (with its trailing separator)
    // and name as stored on disk; on failure both stay as they were.
    BOOL SetInputFile(const char* path);
    void ReportFileNotFound(const char* path);

    // Shows the dialog and puts its values into the request; TRUE when the
    // run is to start.
    BOOL RunDialog();
    // Names the output, asks before replacing a file, seals; 1 when the file
    // was written. showResult: report success with a message.
    int RunEncryption(BOOL showResult);

    // What the run is to do. The command line and the dialog fill it; a
    // front end that reads its own arguments (the native one) fills it
    // before InitInstance instead, and leaves the command line empty.
    SealRequest m_request;
    // The command-line tokens, as SplitCommandLine left them.
    MStringList m_args;
    // How the run ended, recorded where it stopped; kSealRefused until a
    // run says otherwise.
    SealOutcome m_outcome;

protected:
    const CommandEntry* GetCommandMap() const override;

private:
    bool ReadToken(int index);
    // True when the token became the request's phrase.
    bool AcceptPassword(const MString& token);
    void RecheckPhraseForFormat();
    // Converts the hint and keeps it in the request, led by string 114 when
    // asked.
    bool StoreHint(const char* hint, bool withPrefix);
    SealedFileKind OutputKind() const;
    bool ChooseOutputPath(MString& output);
    int EncryptFile(SealWriter& writer, const char* input, const char* output);
    // Records why the run stops; 0, for the caller to return.
    int StopRun(SealOutcome why);

    CipherEngine& m_engine;
    bool m_bPhraseFromCommandLine;
};

}  // namespace zub
