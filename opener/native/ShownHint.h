// The hint as zubopen shows it on the terminal.
#pragma once

#include <string>

namespace zub {

// `cp932` as stored, for the terminal: a Japanese heading line at its head
// (the one the sealers write) in the user's language, "Hint:" in English;
// the rest as it is.
std::string ShownHint(const std::string& cp932);

}  // namespace zub
