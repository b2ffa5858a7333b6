// The sealer's string table, linked in as the Windows program links its
// resources.
#include "framework/terminal/TerminalApp.h"
#include "sealer/SealerStrings.h"

namespace zub {

const StringListEntry afxProgramStrings[] = {ZUB_SEALER_STRINGS(ZUB_STRING_TEXT)
                                                 ZUB_ACTION_STRINGS(ZUB_STRING_TEXT){0, 0}};

}  // namespace zub
