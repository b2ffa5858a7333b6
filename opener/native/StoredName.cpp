#include "StoredName.h"

#include <vector>

#include "opener/RevealedName.h"

namespace zub {

std::string SafeStoredName(const char* revealed) {
    std::string text = revealed;
    std::vector<char> name(text.begin(), text.end());
    name.push_back(0);
    // Control characters become '_' there too: a forged name's must not
    // reach the terminal in the messages that name the restored file.
    SanitizeRevealedName(name.data());
    return name.data();
}

}  // namespace zub
