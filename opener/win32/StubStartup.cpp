// Start-up: find the running file, read its trailer, name and hint, and form
// the default save path. Each failure shows one message and ends the stub.
#include <stdlib.h>

#include "SaveFolder.h"
#include "StubContext.h"
#include "StubTexts.h"
#include "cipher/SealedLayout.h"
#include "opener/HintHeading.h"
#include "opener/RevealedName.h"
#include "opener/SavePath.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"
#include "opener/TrailerCheck.h"
#include "platform/StrongCrypto.h"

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
    return GetFileSizeEx(selfFile, (LARGE_INTEGER*)&size) != 0;
}

// Every position is a 64-bit offset from the start: a file whose program
// part has grown past 4 GiB is read like any other.
bool StubContext::SeekSelf(uint64_t offset) {
    LARGE_INTEGER position;
    position.QuadPart = (LONGLONG)offset;
    return SetFilePointerEx(selfFile, position, NULL, FILE_BEGIN) != 0;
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
    ProposeSaveFolder(savePath);
    selfFile = CreateFileW(modulePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (selfFile == INVALID_HANDLE_VALUE)
        return FailStartup(kCodeOpenSelf);
    return true;
}

// The last 80 bytes hold either trailer. The file is never shorter: the
// stub alone is longer.
bool StubContext::ReadTrailer() {
    uint64_t& size = selfSize;
    uint8_t tail[kStrongTrailerSize];
    if (!SelfSize(size) || size < sizeof tail || !SeekSelf(size - sizeof tail))
        return FailStartup(kCodeTrailerSeek);
    DWORD got = 0;
    if (!ReadFile(selfFile, tail, sizeof tail, &got, NULL))
        return FailStartup(kCodeTrailerRead);
    if (got != sizeof tail)
        return FailStartup(kCodeTrailerShort);
    format = IdentifySealedFormat(tail, sizeof tail);
    if (format == kSealedFormatUnknown) {
        ShowErrorNumber(kTextFileDamaged, 0);
        return false;
    }
    if (IsStrong())
        return LoadStrong(tail, size);
    LoadTrailer(tail + sizeof tail - kTrailerSize, trailer);
    // Every region is checked against the real size before it is read: a
    // forged length fails here with the code its seek would have given.
    TrailerVerdict verdict = CheckTrailer(trailer, size);
    if (verdict != kTrailerSound)
        return FailStartup(verdict);
    return true;
}

// A strong file's layout is checked before anything else is read or
// allocated; a refused one is a damaged file, told before the dialog.
bool StubContext::LoadStrong(const uint8_t* tail, uint64_t size) {
    StrongStatus status = strong.Load(tail, size);
    if (status == kStrongNoMemory)
        return FailStartup(kCodeInitialize);
    if (status != kStrongOk) {
        ShowErrorNumber(kTextFileDamaged, 0);
        return false;
    }
    // Asked only now: a classic file never needs the system's CNG.
    if (!platform::StrongCryptoAvailable()) {
        ShowErrorNumber(kTextNeedsWindows7, 0);
        return false;
    }
    return true;
}

// Name, hint and check in one read; the texts are shown as they are stored,
// the name from a copy with its terminator.
bool StubContext::ReadStrongTexts() {
    if (!SeekSelf(strong.TailOffset()))
        return FailStartup(kCodeNameSeek);
    DWORD length = strong.TailLength(), got = 0;
    if (!ReadFile(selfFile, strong.TailSpace(), length, &got, NULL))
        return FailStartup(kCodeNameSeek + kReadStep);
    if (got != length)
        return FailStartup(kCodeNameSeek + kShortStep);
    uint32_t nameLength = strong.NameLength();
    nameBlock = (uint8_t*)malloc(nameLength + 1);
    if (!nameBlock)
        return FailStartup(kCodeInitialize);
    CopyMemory(nameBlock, strong.Name(), nameLength);
    nameBlock[nameLength] = 0;
    if (!TakeName((char*)nameBlock))
        return false;
    return strong.HintLength() == 0 || TakeHint((const char*)strong.Hint(), strong.HintLength());
}

// Reads one block that starts `distance` bytes before the end of the file.
// The block gets one byte at least, so an empty one still has room for its
// terminator.
bool StubContext::ReadBlock(uint8_t*& block, uint16_t length, uint32_t distance, int seekCode) {
    if (!SeekSelf(selfSize - distance))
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

// The name is CP932 whatever the system's code page, so that it comes back
// as the same name on any Windows. It is made safe once widened, as the
// system reads it: a byte the conversion does not take as part of a pair
// stands for itself, whatever the bytes before it.
bool StubContext::TakeName(char* name) {
    wchar_t wide[kPathBuffer];
    bool widened = WidenCp932(name, wide, kPathBuffer);
    SanitizeRevealedName(wide, kCharactersWindowsRefuses);
    if (!widened || !AppendName(savePath, kPathBuffer, wide)) {
        ShowErrorNumber(kTextSavePathTooLong, 0);
        return false;
    }
    return true;
}

// A CP932 character never takes more UTF-16 units than bytes, and the
// English heading is shorter than the Japanese line it stands for. The
// stored bytes stay as they are; only what is shown changes.
bool StubContext::TakeHint(const char* hint, uint32_t length) {
    hintText = (wchar_t*)malloc((length + 1) * sizeof(wchar_t));
    if (!hintText)
        return FailStartup(kCodeInitialize);
    wchar_t* text = hintText;
    size_t heading = HintHeadingLength(hint, length);
    if (heading && UserLanguage() == kEnglish) {
        for (const wchar_t* shown = L"Hint:\r\n"; *shown;)
            *text++ = *shown++;
        hint += heading;
        length -= (uint32_t)heading;
    }
    int widened = MultiByteToWideChar(kCp932, 0, hint, (int)length, text, (int)length);
    text[widened > 0 ? widened : 0] = 0;
    return true;
}

bool StubContext::Startup(HINSTANCE module) {
    instance = module;
    if (!savePath || !modulePath || !Initialize())
        return FailStartup(kCodeInitialize);
    if (!OpenSelf() || !ReadTrailer())
        return false;
    if (IsStrong())
        return ReadStrongTexts();
    if (!ReadBlock(nameBlock, trailer.nameLength, (uint32_t)NameDistance(trailer), kCodeNameSeek))
        return false;
    RevealNameBlock();
    if (!TakeName((char*)nameBlock))
        return false;
    if (trailer.hintLength == 0)
        return true;
    if (!ReadBlock(hintBlock, trailer.hintLength, (uint32_t)HintDistance(trailer), kCodeHintSeek))
        return false;
    RevealHintBlock();
    return TakeHint((const char*)hintBlock, trailer.hintLength - 1u);
}

}  // namespace zub
