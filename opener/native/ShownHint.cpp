#include "ShownHint.h"

#include "opener/HintHeading.h"
#include "terminal/TerminalText.h"
#include "terminal/Translation.h"

namespace zub {

std::string ShownHint(const std::string& cp932) {
    size_t heading = HintHeadingLength(cp932.data(), cp932.size());
    if (heading == 0)
        return Cp932ForTerminal(cp932.c_str());
    // The Japanese catalogue gives the stored line itself back: a Japanese
    // reader sees the hint as it was sealed.
    return ForTerminal(_("Hint:")) + "\n" + Cp932ForTerminal(cp932.c_str() + heading);
}

}  // namespace zub
