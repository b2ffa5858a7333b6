#include "sealer/StrongChoice.h"

namespace zub {

bool StrongKeywordRead() {
    return true;
}

}  // namespace zub
