#include "StubContext.h"

#include <stdlib.h>

#include <new>

#include "opener/StubLimits.h"

namespace zub {

StubContext::StubContext()
    : savePath((char*)malloc(kPathBuffer)),
      modulePath((char*)malloc(kPathBuffer)),
      selfFile(INVALID_HANDLE_VALUE),
      instance(0) {
    if (savePath)
        savePath[0] = 0;
    if (modulePath)
        modulePath[0] = 0;
}

StubContext::~StubContext() {
    if (selfFile != INVALID_HANDLE_VALUE)
        CloseHandle(selfFile);
    // The save path may name what the user decrypted; it leaves no trace either.
    if (savePath)
        SecureZero(savePath, kPathBuffer);
    free(savePath);
    free(modulePath);
}

void StubContext::ShowErrorNumber(const char* format, int number) {
    char text[kErrorNumberBuffer];
    wsprintfA(text, format, number);
    MessageBoxA(NULL, text, NULL, MB_ICONERROR);
}

void StubContext::ShowErrorText(const char* format, const char* argument) {
    char text[kMessageBuffer];
    wsprintfA(text, format, argument);
    MessageBoxA(NULL, text, NULL, MB_ICONERROR);
}

// Static storage for the context; the placement below is its only construction.
alignas(StubContext) static unsigned char contextStorage[sizeof(StubContext)];

StubContext& Stub() {
    return *reinterpret_cast<StubContext*>(contextStorage);
}

void ConstructStub() {
    new (contextStorage) StubContext();
}

void DestroyStub() {
    Stub().~StubContext();
}

}  // namespace zub
