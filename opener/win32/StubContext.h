// The opener's one object: the cipher engine plus what the stub keeps about
// its own file and the path it saves to. Paths and the hint are UTF-16.
#pragma once

#include <windows.h>

#include "cipher/CipherEngine.h"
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
    HINSTANCE instance;

private:
    bool FailStartup(int code);
    bool OpenSelf();
    bool ReadTrailer();
    bool ReadBlock(uint8_t*& block, uint16_t length, uint32_t distance, int seekCode);
    bool SelfSize(uint64_t& size);
    bool CopyPayload(HANDLE output);

    StubContext(const StubContext&);
    StubContext& operator=(const StubContext&);
};

// The process's one context. It is built by ConstructStub at entry, as no
// start-up code runs global constructors, and destroyed by DestroyStub.
StubContext& Stub();
void ConstructStub();
void DestroyStub();

}  // namespace zub
