// The Open and Save As dialogs as one question on the terminal: the path,
// with the initial name as its default.
#include "framework/FileDialog.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "terminal/OutputTarget.h"
#include "terminal/TerminalPrompt.h"
#include "terminal/Translation.h"

namespace zub {

namespace {

// As the programs decide it for their targets: a link counts by itself,
// even one that leads nowhere, and saving replaces it.
bool Exists(const std::string& path) {
    return CheckTarget(path).kind != kTargetNew;
}

bool HasExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// The dialogs hand out full paths.
std::string FullPath(const std::string& path) {
    if (path.empty() || path[0] == '/')
        return path;
    char* here = getcwd(0, 0);
    std::string full = here ? std::string(here) + "/" + path : path;
    free(here);
    return full;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, UINT flags)
    : m_bOpenFileDialog(openFileDialog), m_nFlags(flags) {
    // Kept with its dot: it is appended as it is.
    std::string extension = defaultExtension ? defaultExtension : "";
    if (!extension.empty() && extension[0] != '.')
        extension = "." + extension;
    m_strDefaultExtension.Assign(extension.c_str());
    m_strPathName.Assign(fileName ? fileName : "");
}

// An empty answer or the end of input cancels, as closing the dialog does.
int CFileDialog::DoModal() {
    std::string prompt = m_bOpenFileDialog ? _("Open (empty to cancel): ") : _("Save as (empty to cancel): ");
    for (;;) {
        std::string path;
        if (!PromptLine(prompt, path) || path.empty())
            return kIdCancel;
        if (!HasExtension(path))
            path += m_strDefaultExtension.GetText();
        path = FullPath(path);
        if ((m_nFlags & kOfnFileMustExist) && !Exists(path))
            continue;
        if ((m_nFlags & kOfnOverwritePrompt) && Exists(path) &&
            AskYesNo(Format(_("%s exists. Replace it?"), path.c_str())) != AnswerYes)
            continue;
        m_strPathName.Assign(path.c_str());
        return kIdOk;
    }
}

}  // namespace zub
