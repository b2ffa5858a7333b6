// How the user chooses the strong format differs by front end: zubseal.exe
// reads "STRONG=" on its command line (and offers a check box); the native
// sealer has options of its own. Both seal the strong format by default.
#pragma once

namespace zub {

// Whether the command line's "STRONG=" keyword is read.
bool StrongKeywordRead();

}  // namespace zub
