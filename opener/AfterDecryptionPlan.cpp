#include "AfterDecryptionPlan.h"

namespace zub {

AfterAction PlanForDocument(uint16_t flags, bool applicationFound) {
    if (!applicationFound || !(flags & kRunAfterDecrypt))
        return kShowSaved;
    return (flags & kAskBeforeRun) ? kAskOpenWith : kRunAtOnce;
}

}  // namespace zub
