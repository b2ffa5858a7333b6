#include "sealer/FileAccess.h"

#include <errno.h>
#include <io.h>
#include <windows.h>

namespace zub {

int AccessFile(const char* path, int mode) {
    return _access(path, mode) == 0 ? 0 : errno;
}

bool EntryExists(const char* path) {
    return AccessFile(path, 0) == 0;
}

bool QueryFileSize(const char* path, uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    return true;
}

bool CreateFileBeside(const char* target, MString& path, MString& /*reason*/) {
    MString directory;
    directory.Assign(target);
    const char* text = directory.GetText();
    const char* name = text;
    for (const char* p = text; *p; p = CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    MString folder;
    folder.Append(text, (int)(name - text));
    if (folder.GetLength() == 0)
        folder.Assign(".");
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(folder.GetText(), "zub", 0, temporary))
        return false;
    path.Assign(temporary);
    return true;
}

bool MoveIntoPlace(const char* source, const char* target) {
    return MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void DeleteFileQuietly(const char* path) {
    DeleteFileA(path);
}

}  // namespace zub
