// One sealing run: the output's name, the overwrite question, and what every
// format needs once (the phrase, the file's times, the stub image, the
// progress) before the writer of the request's format writes the file.
#include "framework/FileDialog.h"
#include "sealer/AppMessages.h"
#include "sealer/EncrypterApp.h"
#include "sealer/FileAccess.h"
#include "sealer/OutputName.h"
#include "sealer/ProgressIndicator.h"
#include "sealer/SealWriter.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"
#include "sealer/StubImage.h"
#include "support/MFileTimes.h"
#include "support/VMException.h"

namespace zub {

int CEncrypterApp::RunEncryption(BOOL showResult) {
    ClassicFileWriter classic(m_engine);
    StrongFileWriter strong;
    SealWriter& writer = m_request.format == kSealClassic ? static_cast<SealWriter&>(classic) : strong;
    // Told before any question about the output: nothing can be sealed.
    if (!writer.Available())
        return StopRun(kSealFailed);
    // A name the sealed file cannot keep is refused before any question
    // about the output.
    if (!MakeStoredText(m_request.name.GetText(), kStoredName, m_request.storedName))
        return StopRun(kSealRefused);
    MString output;
    if (!ChooseOutputPath(output))
        return 0;
    m_request.output.Assign(output.GetText());
    MString input;
    input.Assign(m_request.folder.GetText());
    input.Append(m_request.name.GetText());
    int result = EncryptFile(writer, input.GetText(), output.GetText());
    if (result == 1 && showResult)
        ShowMessageWith(IDS_SEALED, kMbIconInformation, output.GetText());
    return result;
}

SealedFileKind CEncrypterApp::OutputKind() const {
    return m_request.withProgram ? kSealedProgram : kSealedDataOnly;
}

// The output goes next to the input; an existing file is replaced only when
// the user agrees, otherwise the Save As dialog offers another name. False
// once the run has recorded why it stops.
bool CEncrypterApp::ChooseOutputPath(MString& output) {
    if (m_request.output.GetLength() > 0) {
        output.Assign(m_request.output.GetText());
    } else {
        char name[kOutputNameSize];
        if (!MakeOutputName(m_request.name.GetText(), name, OutputKind())) {
            ShowMessageWith(IDS_OUTPUT_NAME_TOO_LONG, kMbIconError, m_request.name.GetText());
            return StopRun(kSealFailed);
        }
        output.Assign(m_request.folder.GetText());
        output.Append(name);
    }
    if (!EntryExists(output.GetText()))
        return true;
    if (ShowMessageWith(IDS_CONFIRM_OVERWRITE, kMbYesNo | kMbIconExclamation, output.GetText()) == kIdYes)
        return true;
    CFileDialog dialog(FALSE, OutputKind() == kSealedDataOnly ? ".zub" : ".EXE", output.GetText(),
                       kOfnOverwritePrompt | kOfnNoReadOnlyReturn | kOfnLongNames | kOfnEnableSizing);
    if (dialog.DoModal() != kIdOk)
        return StopRun(kSealRefused);
    output.Assign(dialog.GetPathName());
    return true;
}

int CEncrypterApp::EncryptFile(SealWriter& writer, const char* input, const char* output) {
    // No phrase (it was refused and said so, or held only line breaks) ends
    // the run without a message, before any file.
    if (m_request.phrase.IsEmpty())
        return StopRun(kSealRefused);
    MFileTimes times;
    if (!times.Capture(input)) {
        ShowPathMessage(IDS_CANNOT_READ_FILE, kMbIconError, input);
        return StopRun(kSealFailed);
    }
    SealSource source = {input, output, {0, 0, 0, nullptr}, times.creationTime, times.lastWriteTime};
    if (!writer.Prepare(m_request, source))
        return StopRun(kSealFailed);
    // Without the program the data stands alone: its layout is found from
    // the end of the file, whatever precedes the payload.
    if (m_request.withProgram && !LocateStubImage(source.stub)) {
        ReportResourceError(source.stub);
        return StopRun(kSealFailed);
    }
    ProgressIndicator progress;
    progress.Show();
    // A writer throws on a failed read or write; its output has discarded
    // itself by the time the failure is reported here, once for every format.
    try {
        m_outcome = writer.Write(m_request, source, progress);
    } catch (VMFileException* e) {
        ReportFileException(e);
        m_outcome = kSealFailed;
    }
    progress.Close();
    return m_outcome == kSealWritten ? 1 : 0;
}

}  // namespace zub
