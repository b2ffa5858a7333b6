#include "sealer/StoredText.h"

namespace zub {

// The system's code page is the stored one: texts go in as they are.
bool MakeStoredText(const char* text, MString& stored) {
    stored.Assign(text);
    return true;
}

}  // namespace zub
