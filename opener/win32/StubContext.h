// The opener's one object: the cipher engine plus what the stub keeps about
// its own file and the path it saves to. Paths and the hint are UTF-16.
// A file in the strong format is read by `strong`, whose own trailer answers
// for the steps both formats share; the engine's trailer then stays unused.
#pragma once

#include <windows.h>

#include "cipher/CipherEngine.h"
#include "cipher/SealedFormat.h"
#include "cipher/strong/StrongReader.h"
#include "opener/StubLimits.h"
#include "opener/StubMessages.h"

namespace zub {

class StubContext : public CipherEngine {
public:
    StubContext();
    ~StubContext();

    // Reads the trailer, the name and the hint from the stub's own file and
    // forms the default save path. False after showing its one message.
    bool Startup(HINSTANCE module);

    // One decryption attempt into savePath. False after showing its message.
    bool DecryptFile();

    // Error boxes without owner or caption, texts in the user's language.
    void ShowErrorNumber(StubText format, int number);
    void ShowErrorText(StubText format, const wchar_t* text);

    wchar_t* savePath;    // kPathBuffer characters: the default, then the confirmed path
    wchar_t* modulePath;  // kPathBuffer characters: the running file
    wchar_t* hintText;    // the revealed hint; null without one
    HANDLE selfFile;      // read handle on the running file, shared for reading only
    uint64_t selfSize;    // its size, read once at start-up
    HINSTANCE instance;
    SealedFormat format;  // classic or strong once Startup has succeeded
    StrongReader strong;
    // The phrase as the dialog last took it: CP932, without its trailing
    // line breaks, zero-terminated. Kept to show again after a failed run;
    // wiped with the context. The classic engine's password record gets a
    // copy only for a classic file's key. Room for two bytes per typed
    // character, as it is converted before it is cut to length.
    char phrase[2 * kPhraseControlLimit];

    bool IsStrong() const { return format == kSealedFormatStrong; }
    // The after-decryption bits, from the file's own trailer.
    uint16_t Flags() const { return IsStrong() ? strong.Trailer().flags : trailer.flags; }

private:
    bool FailStartup(int code);
    bool OpenSelf();
    bool ReadTrailer();
    bool ReadBlock(uint8_t*& block, uint16_t length, uint32_t distance, int seekCode);
    bool SelfSize(uint64_t& size);
    bool SeekSelf(uint64_t offset);
    // The revealed name (zero-terminated CP932) behind the stub's directory.
    bool TakeName(char* name);
    // The hint: `length` bytes of CP932.
    bool TakeHint(const char* hint, uint32_t length);
    bool PrepareClassicRun();
    bool CopyPayload(HANDLE output);
    void RestoreTimes();

    // The strong format.
    bool LoadStrong(const uint8_t* tail, uint64_t size);
    bool ReadStrongTexts();
    bool UnlockStrong();
    bool CopyStrongPayload(HANDLE output);

    StubContext(const StubContext&);
    StubContext& operator=(const StubContext&);
};

// The process's one context. It is built by ConstructStub at entry, as no
// start-up code runs global constructors, and destroyed by DestroyStub.
StubContext& Stub();
void ConstructStub();
void DestroyStub();

}  // namespace zub
