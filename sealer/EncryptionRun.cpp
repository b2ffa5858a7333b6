// One sealing run: the output's name, the overwrite question, and the file
// written as stub image, encrypted chunks, hint block, name block, trailer.
#include "cipher/SealedLayout.h"
#include "framework/FileDialog.h"
#include "platform/StrongCrypto.h"
#include "sealer/AppMessages.h"
#include "sealer/EncrypterApp.h"
#include "sealer/FileAccess.h"
#include "sealer/OutputName.h"
#include "sealer/ProgressIndicator.h"
#include "sealer/SealPieces.h"
#include "sealer/SealedOutput.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/StubImage.h"
#include "support/MFileStream.h"
#include "support/MFileTimes.h"
#include "support/VMException.h"

namespace zub {

namespace {

// The input: read in full pieces; others may read it meanwhile but not write.
const int kInputFlags = ReadFully | DenyWrite | OpenRead;

}  // namespace

int CEncrypterApp::RunEncryption(BOOL showResult) {
    // Told before any question about the output: nothing can be sealed.
    if (m_bStrong && !platform::StrongCryptoAvailable()) {
        AfxMessageBox(IDS_STRONG_UNAVAILABLE, kMbIconError);
        return 0;
    }
    // A name the sealed file cannot keep is refused before any question
    // about the output.
    MString storedName;
    if (!MakeStoredText(m_strName.GetText(), kStoredName, storedName))
        return 0;
    MString output;
    if (!ChooseOutputPath(output))
        return 0;
    m_strOutput.Assign(output.GetText());
    MString input;
    input.Assign(m_strDir.GetText());
    input.Append(m_strName.GetText());
    int result = EncryptFile(input.GetText(), output.GetText(), m_strName.GetText());
    if (result == 1 && showResult)
        ShowMessageWith(IDS_SEALED, kMbIconInformation, output.GetText());
    return result;
}

SealedFileKind CEncrypterApp::OutputKind() const {
    return m_bStrong && m_bNoProgram ? kSealedDataOnly : kSealedProgram;
}

// The output goes next to the input; an existing file is replaced only when
// the user agrees, otherwise the Save As dialog offers another name.
bool CEncrypterApp::ChooseOutputPath(MString& output) {
    if (m_strOutput.GetLength() > 0) {
        output.Assign(m_strOutput.GetText());
    } else {
        char name[kOutputNameSize];
        if (!MakeOutputName(m_strName.GetText(), name, OutputKind())) {
            ShowMessageWith(IDS_OUTPUT_NAME_TOO_LONG, kMbIconError, m_strName.GetText());
            return false;
        }
        output.Assign(m_strDir.GetText());
        output.Append(name);
    }
    if (!EntryExists(output.GetText()))
        return true;
    if (ShowMessageWith(IDS_CONFIRM_OVERWRITE, kMbYesNo | kMbIconExclamation, output.GetText()) == kIdYes)
        return true;
    CFileDialog dialog(FALSE, OutputKind() == kSealedDataOnly ? ".zub" : ".EXE", output.GetText(),
                       kOfnOverwritePrompt | kOfnNoReadOnlyReturn | kOfnLongNames | kOfnEnableSizing);
    if (dialog.DoModal() != kIdOk)
        return false;
    output.Assign(dialog.GetPathName());
    return true;
}

int CEncrypterApp::EncryptFile(const char* input, const char* output, const char* name) {
    if (m_bStrong)
        return EncryptStrongFile(input, output, name);
    MFileTimes times;
    ProgressIndicator progress;
    if (!m_engine.PrepareKey())
        return 0;  // the phrase held only line breaks: nothing to key with
    MString storedName;
    if (!MakeStoredText(name, kStoredName, storedName))
        return 0;
    m_engine.SetNameBlock(storedName.GetText());
    if (!times.Capture(input)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
        return 0;
    }
    m_engine.trailer.creationTime = times.creationTime;
    m_engine.trailer.lastWriteTime = times.lastWriteTime;
    if (!CheckSealedSize(input))
        return 0;
    StubImage stub;
    if (!LocateStubImage(stub)) {
        ReportResourceError(stub);
        return 0;
    }
    progress.Show();
    int result = WriteSealedFile(input, output, stub, progress);
    progress.Close();
    return result;
}

// The reader finds every region by signed 32-bit distances from the end of
// the file: a larger file could be written but never opened.
bool CEncrypterApp::CheckSealedSize(const char* input) {
    uint64_t size = 0;
    if (!QueryFileSize(input, size)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
        return false;
    }
    if (!SealedTailFits(size, m_engine.trailer.nameLength, m_engine.trailer.hintLength)) {
        ShowPathMessage(IDS_FILE_TOO_LARGE, kMbIconError, input);
        return false;
    }
    return true;
}

int CEncrypterApp::WriteSealedFile(const char* input, const char* output, const StubImage& stub,
                                   ProgressIndicator& progress) {
    try {
        MFileStream in;
        SealedOutput out(output);
        in.Open(input, kInputFlags);
        out.Open();
        out.Write(stub.data, (int)stub.size);
        SealPieces(in, out, m_engine, progress);
        if (m_engine.trailer.hintLength != 0)
            out.Write(m_engine.hintBlock, m_engine.trailer.hintLength);
        out.Write(m_engine.nameBlock, m_engine.trailer.nameLength);
        uint8_t trailer[kTrailerSize];
        StoreTrailer(m_engine.trailer, trailer);
        out.Write(trailer, (int)kTrailerSize);
        out.Commit();  // the output first, then the input is closed
        return 1;
    } catch (VMFileException* e) {
        ReportFileException(e);
        return 0;
    }
}

}  // namespace zub
