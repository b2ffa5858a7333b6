// The opener's one object: the cipher engine plus what the stub keeps about
// its own file and the path it saves to.
#pragma once

#include <windows.h>

#include "cipher/CipherEngine.h"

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

    void ShowErrorNumber(const char* format, int number);
    void ShowErrorText(const char* format, const char* text);

    char* savePath;    // kPathBuffer bytes: the default, then the confirmed path
    char* modulePath;  // kPathBuffer bytes: the running file
    HANDLE selfFile;   // read handle on the running file, shared for reading only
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
