#include "sealer/StrongChoice.h"

namespace zub {

// The native sealer takes the format from its own options, never from a
// keyword among the tokens.
bool StrongKeywordRead() {
    return false;
}

}  // namespace zub
