/*
 * Decides, from the sealed file's flags and the restored file's name and status, what the native
 * opener reports after a restore and whether a document goes to xdg-open. AfterDecryptionReport
 * asks PlanAfterDecryption for the plan and turns a run plan into a line saying nothing was
 * started. It lets an open plan through only when IsOpenableDocument passes and --open was given.
 * The caller starts OpenWithDesktop only when `launch` came back true.
 */
#include "NativeAfterDecryption.h"

#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "opener/AfterDecryptionPlan.h"
#include "terminal/Translation.h"

extern char** environ;

namespace zub {

namespace {

// Documents whose usual applications show them and run nothing of theirs.
// Web pages, SVG and XML are left out: a browser runs their scripts.
const char* const kDocumentTypes[] = {
    "txt", "csv", "rtf",  "pdf", "doc",  "docx", "xls", "xlsx", "ppt", "pptx", "odt",  "ods",
    "odp", "odg", "epub", "jpg", "jpeg", "png",  "gif", "bmp",  "tif", "tiff", "webp", "mp3",
    "wav", "ogg", "flac", "m4a", "mp4",  "m4v",  "mov", "avi",  "mkv", "webm",
};

// Takes the part after the last '/', so "dir/a.pdf" gives "a.pdf"; a name with no '/' is returned
// whole.
std::string DisplayName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension Windows sees: it drops trailing dots and spaces from a name,
// so "a.exe." and "a.exe " are programs there.
std::string WindowsExtension(std::string name) {
    // "a.PDF. " is cut to "a.PDF" and gives "PDF"; a name with no dot gives an empty extension,
    // which matches no listed type.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsDocumentType(const std::string& extension) {
    for (const char* type : kDocumentTypes)
        if (strcasecmp(extension.c_str(), type) == 0)
            return true;
    return false;
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    // getcwd with a null buffer and size 0 allocates the string, which is freed below; if it
    // fails, the relative path is kept as it is.
    char* here = getcwd(nullptr, 0);
    std::string absolute = here ? std::string(here) + "/" + path : path;
    free(here);
    return absolute;
}

}  // namespace

bool IsOpenableDocument(const std::string& path) {
    if (!IsDocumentType(WindowsExtension(DisplayName(path))))
        return false;
    struct stat status;
    // stat follows symbolic links, so the type and execute bits checked are those of the file a
    // link points to.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0;
}

std::string AfterDecryptionReport(uint16_t flags, const std::string& savedPath, bool openDocument,
                                  bool& launch) {
    launch = false;
    std::string display = DisplayName(savedPath);
    std::string report = Format(_("saved %s"), savedPath.c_str());
    // Plans not handled below only yield the "saved" line.
    switch (PlanAfterDecryption(flags, display.c_str())) {
        case kAskRun:
        case kRunAtOnce:
            return report + "\n" + _("not started: a restored Windows program is never run here");
        case kFindApplication:
            if (!IsOpenableDocument(savedPath))
                return report + "\n" +
                       _("not opened: only documents of known types, not marked executable, go to xdg-open");
            if (openDocument) {
                launch = true;
                return report + "\n" + _("opening it with xdg-open");
            }
            return report + "\n" + _("not opened: the sealed file asks to open it; --open does so");
        default:
            return report;
    }
}

bool OpenWithDesktop(const std::string& path) {
    pid_t child;
    std::string absolute = Absolute(path);
    const char* argv[] = {"xdg-open", absolute.c_str(), 0};
    // posix_spawnp searches PATH for xdg-open; true means only that the process started, not that
    // the document opened.
    return posix_spawnp(&child, "xdg-open", 0, 0, const_cast<char* const*>(argv), environ) == 0;
}

}  // namespace zub
