#include "sealer/StubImage.h"

#include <windows.h>

#include "framework/win32/AfxWin32.h"
#include "resources/SealerResources.h"

namespace zub {

bool LocateStubImage(StubImage& image) {
    image = StubImage{0, 0, 0, 0};
    HINSTANCE instance = AfxGetInstanceHandle();
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_STUB_IMAGE), L"BIN");
    image.resource = (uintptr_t)found;
    if (!found)
        return false;
    image.size = SizeofResource(instance, found);
    if (!image.size)
        return false;
    HGLOBAL loaded = LoadResource(instance, found);
    image.loaded = (uintptr_t)loaded;
    if (!loaded)
        return false;
    image.data = LockResource(loaded);
    return image.data != 0;
}

}  // namespace zub
