#include "sealer/StubImage.h"

#include "sealer/native/StubImageData.h"

namespace zub {

// The image is part of the program itself: finding it cannot fail, short of
// an empty stub, which the build refuses.
bool LocateStubImage(StubImage& image) {
    image = StubImage{0, 0, 0, 0};
    image.resource = (uintptr_t)kStubImageBytes;
    image.size = (uint32_t)kStubImageSize;
    if (!image.size)
        return false;
    image.loaded = (uintptr_t)kStubImageBytes;
    image.data = kStubImageBytes;
    return true;
}

}  // namespace zub
