// The sealer's application object. InitInstance does all the work: it reads
// the command line, then seals at once (a phrase was given) or shows the
// encryption dialog first, and returns FALSE so the program ends.
#pragma once

#include "cipher/CipherEngine.h"
#include "framework/WinApp.h"
#include "sealer/OutputName.h"
#include "support/MString.h"
#include "support/MStringList.h"

namespace zub {

struct StubImage;
class ProgressIndicator;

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

    // Resolves path and keeps its directory (with its trailing separator) and
    // its name as stored on disk; on failure both stay as they were.
    BOOL SetInputFile(const char* path);
    void ReportFileNotFound(const char* path);

    // Shows the dialog and hands its values to the engine; TRUE when the run
    // is to start.
    BOOL RunDialog();
    // Names the output, asks before replacing a file, seals; 1 when the file
    // was written. showResult: report success with a message.
    int RunEncryption(BOOL showResult);
    // Seals input into output (name: the input's name without directory);
    // 1 when the file was written, 0 after a failure was reported.
    int EncryptFile(const char* input, const char* output, const char* name);

    MString m_strDir;
    MString m_strName;
    // The command-line tokens. A front end that takes its tokens from an
    // argument vector (the native one) fills the list before InitInstance,
    // which then splits no command line.
    MStringList m_args;
    // Where the sealed file goes in place of the name derived from the
    // input (the native --out); empty: derived. After the run: the path used.
    MString m_strOutput;
    // 1 once a sealed file was written; the exit status is told from it.
    int m_nRunResult;
    // Seal in the strong format (the default) instead of the classic one,
    // its key derived with this many iterations.
    bool m_bStrong;
    uint32_t m_nIterations;
    // Write the strong format's data without the decrypting program in
    // front (NAME.zub): a file for a reader, which mail systems pass and
    // nobody can run. Only with m_bStrong.
    bool m_bNoProgram;

protected:
    const CommandEntry* GetCommandMap() const override;

private:
    bool ReadToken(int index);
    // True when the token became the engine's phrase.
    bool AcceptPassword(const MString& token);
    bool SetStoredPassword(const char* phrase);
    void RefuseShortStrongPhrase();
    // Prefixes the hint line (string 114) when asked and stores the block.
    bool StoreHint(const char* hint, bool withPrefix);
    SealedFileKind OutputKind() const;
    bool ChooseOutputPath(MString& output);
    bool CheckSealedSize(const char* input);
    int WriteSealedFile(const char* input, const char* output, const StubImage& stub,
                        ProgressIndicator& progress);
    int EncryptStrongFile(const char* input, const char* output, const char* name);

    CipherEngine& m_engine;
    bool m_bPhraseFromCommandLine;
    // The hint as stored, in clear: the strong format carries it so, while
    // the engine keeps only the classic format's scrambled block.
    MString m_strHintText;
};

}  // namespace zub
