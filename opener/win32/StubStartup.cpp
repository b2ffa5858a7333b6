// Start-up: find the running file, read its trailer, name and hint, and form
// the default save path. Each failure shows one message and ends the stub.
#include <stdlib.h>

#include "StubContext.h"
#include "StubTexts.h"
#include "cipher/SealedLayout.h"
#include "opener/RevealedName.h"
#include "opener/SavePath.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"
#include "opener/TrailerCheck.h"

namespace zub {

// Start-up codes: the tens digit names the stage.
enum {
    kCodeInitialize = 11,
    kCodeModuleName = 21,
    kCodeFullPath = 22,
    kCodeOpenSelf = 31,
    kCodeTrailerSeek = 41,
    kCodeTrailerRead = 42,
    kCodeTrailerShort = 43,
    kCodeNameSeek = 51,
    kCodeHintSeek = 61,
};
// Within a block's stage: seek + 0, read + 1, short read + 2.
const int kReadStep = 1;
const int kShortStep = 2;

bool StubContext::FailStartup(int code) {
    ShowErrorNumber(kTextInitFailed, code);
    return false;
}

bool StubContext::SelfSize(uint64_t& size) {
    DWORD high = 0;
    DWORD low = GetFileSize(selfFile, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return false;
    size = ((uint64_t)high << 32) | low;
    return true;
}

bool StubContext::OpenSelf() {
    DWORD length = GetModuleFileNameW(NULL, modulePath, kPathBuffer);
    // A result that fills the buffer means the path was cut short.
    if (length == 0 || length >= kPathBuffer)
        return FailStartup(kCodeModuleName);
    wchar_t* filePart = 0;
    length = GetFullPathNameW(modulePath, kPathBuffer, savePath, &filePart);
    if (length == 0 || length >= kPathBuffer || !filePart)
        return FailStartup(kCodeFullPath);
    *filePart = 0;  // keep the directory with its trailing backslash
    selfFile = CreateFileW(modulePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (selfFile == INVALID_HANDLE_VALUE)
        return FailStartup(kCodeOpenSelf);
    return true;
}

bool StubContext::ReadTrailer() {
    uint64_t size;
    if (!SelfSize(size) ||
        SetFilePointer(selfFile, -(LONG)kTrailerSize, NULL, FILE_END) == INVALID_SET_FILE_POINTER)
        return FailStartup(kCodeTrailerSeek);
    uint8_t raw[kTrailerSize];
    DWORD got = 0;
    if (!ReadFile(selfFile, raw, kTrailerSize, &got, NULL))
        return FailStartup(kCodeTrailerRead);
    if (got != kTrailerSize)
        return FailStartup(kCodeTrailerShort);
    LoadTrailer(raw, trailer);
    // Every region is checked against the real size before it is read: a
    // forged length fails here with the code its seek would have given.
    TrailerVerdict verdict = CheckTrailer(trailer, size);
    if (verdict == kTrailerMissing) {
        ShowErrorNumber(kTextFileDamaged, 0);
        return false;
    }
    if (verdict != kTrailerSound)
        return FailStartup(verdict);
    return true;
}

// Reads one block that starts `distance` bytes before the end of the file.
// The block gets one byte at least, so an empty one still has room for its
// terminator.
bool StubContext::ReadBlock(uint8_t*& block, uint16_t length, uint32_t distance, int seekCode) {
    if (SetFilePointer(selfFile, -(LONG)distance, NULL, FILE_END) == INVALID_SET_FILE_POINTER)
        return FailStartup(seekCode);
    free(block);
    block = (uint8_t*)malloc(length ? length : 1);
    if (!block)
        return FailStartup(kCodeInitialize);
    DWORD got = 0;
    if (!ReadFile(selfFile, block, length, &got, NULL))
        return FailStartup(seekCode + kReadStep);
    if (got != length)
        return FailStartup(seekCode + kShortStep);
    return true;
}

bool StubContext::Startup(HINSTANCE module) {
    instance = module;
    if (!savePath || !modulePath || !Initialize())
        return FailStartup(kCodeInitialize);
    if (!OpenSelf() || !ReadTrailer())
        return false;
    if (!ReadBlock(nameBlock, trailer.nameLength, (uint32_t)NameDistance(trailer), kCodeNameSeek))
        return false;
    RevealNameBlock();
    SanitizeRevealedName((char*)nameBlock);
    // The name is CP932 whatever the system's code page, so that it comes
    // back as the same name on any Windows.
    wchar_t name[kPathBuffer];
    if (!WidenCp932((const char*)nameBlock, name, kPathBuffer) || !AppendName(savePath, kPathBuffer, name)) {
        ShowErrorNumber(kTextSavePathTooLong, 0);
        return false;
    }
    if (trailer.hintLength == 0)
        return true;
    if (!ReadBlock(hintBlock, trailer.hintLength, (uint32_t)HintDistance(trailer), kCodeHintSeek))
        return false;
    RevealHintBlock();
    // A CP932 character never takes more UTF-16 units than bytes.
    hintText = (wchar_t*)malloc(trailer.hintLength * sizeof(wchar_t));
    if (!hintText)
        return FailStartup(kCodeInitialize);
    WidenCp932((const char*)hintBlock, hintText, trailer.hintLength);
    return true;
}

}  // namespace zub
