// A wipe of its own rather than memset, which the optimiser drops when the
// buffer is not read again: and the wiped buffer never is.
#include "Bytes.h"

namespace zub {

void SecureZero(void* p, uint32_t n) {
    volatile uint8_t* v = (volatile uint8_t*)p;
    while (n--)
        *v++ = 0;
}

}  // namespace zub
