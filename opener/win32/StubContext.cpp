#include "StubContext.h"

#include <stdlib.h>

#include <new>

#include "StubTexts.h"
#include "opener/StubLimits.h"

namespace zub {

StubContext::StubContext()
    : savePath((wchar_t*)malloc(kPathBuffer * sizeof(wchar_t))),
      modulePath((wchar_t*)malloc(kPathBuffer * sizeof(wchar_t))),
      hintText(0),
      selfFile(INVALID_HANDLE_VALUE),
      selfSize(0),
      instance(0),
      format(kSealedFormatUnknown) {
    if (savePath)
        savePath[0] = 0;
    if (modulePath)
        modulePath[0] = 0;
    phrase[0] = 0;
}

StubContext::~StubContext() {
    if (selfFile != INVALID_HANDLE_VALUE)
        CloseHandle(selfFile);
    // The save path may name what the user decrypted; it leaves no trace either.
    if (savePath)
        SecureZero(savePath, kPathBuffer * sizeof(wchar_t));
    SecureZero(phrase, sizeof phrase);
    free(savePath);
    free(modulePath);
    free(hintText);
}

void StubContext::ShowErrorNumber(StubText format, int number) {
    ShowStubMessage(NULL, MB_ICONERROR, kNoText, format, number);
}

void StubContext::ShowErrorText(StubText format, const wchar_t* argument) {
    ShowStubMessage(NULL, MB_ICONERROR, kNoText, format, argument);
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
