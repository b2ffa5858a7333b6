#include "StoredName.h"

#include <vector>

#include "opener/RevealedName.h"

namespace zub {

std::string SafeStoredName(const char* revealed) {
    std::string text = revealed;
    std::vector<char> name(text.begin(), text.end());
    name.push_back(0);
    SanitizeRevealedName(name.data());
    // A control character in a stored name is forged, and must not reach the
    // terminal in the messages that name the restored file. These bytes are
    // never the trail of a CP932 pair.
    for (char* p = name.data(); *p; ++p)
        if ((unsigned char)*p < 0x20 || *p == 0x7F)
            *p = '_';
    return name.data();
}

}  // namespace zub
