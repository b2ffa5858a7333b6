// The sealer's string table on the terminal, linked in as the Windows
// program links its resources: the same ids, the texts in English and
// translated when shown (po/), each on one line. The hint's first line is
// stored in the sealed file, so it stays the Windows program's own.
#include "framework/native/TerminalApp.h"
#include "sealer/SealerStrings.h"
#include "terminal/Translation.h"

namespace zub {

const StringListEntry afxProgramStrings[] = {
    {IDS_ABOUTBOX, N_("About zub...")},
    {IDS_FILE_NOT_FOUND, N_("%1: no such file")},
    {IDS_OUT_OF_MEMORY, N_("out of memory")},
    {IDS_CONFIRM_OVERWRITE, N_("%1 exists. Replace it?")},
    {IDS_PASSWORD_TOO_SHORT,
     N_("the password phrase is too short: give at least %d characters (%d Japanese characters)")},
    {IDS_CANNOT_READ_FILE, N_("cannot read %s")},
    {IDS_NO_INPUT_FILE, N_("give the file to seal")},
    {IDS_RESOURCE_ERROR, N_("internal resource error: %x, %x, %x, %x")},
    {IDS_SEALED, N_("wrote the sealed file %1")},
    {IDS_PASSWORD_TOO_LONG,
     N_("the password phrase is too long: at most %d characters (%d Japanese characters)")},
    {IDS_HINT_TOO_LONG, N_("the hint is too long: at most %d characters (%d Japanese characters)")},
    {IDS_ARGUMENT_TOO_LONG,
     N_("argument %d is too long and was ignored: at most %d characters (%d Japanese characters)")},
    {IDS_OUTPUT_NAME_TOO_LONG, N_("%1: the name is too long to name a sealed file after it")},
    {IDS_FILE_TOO_LARGE, N_("%s is too large for the classic format: it must be smaller than 2 GB (the "
                            "strong format has no such limit)")},
    {IDS_STRONG_UNAVAILABLE, N_("the strong format's cryptography (OpenSSL) is not available")},
    {IDS_STRONG_FAILED, N_("sealing failed: the cryptographic library refused an operation")},
    {IDS_ACTION_MESSAGE_ONLY, N_("only report the saved file")},
    {IDS_ACTION_ASK_BEFORE_RUN, N_("after decryption, ask whether to run the file")},
    {IDS_ACTION_RUN_AT_ONCE, N_("after decryption, run the file at once without asking")},
    {0, 0},
};

const StringListEntry afxStoredStrings[] = {
    {IDS_HINT_PREFIX, "パスワード文のヒント：\r\n"},
    {0, 0},
};

}  // namespace zub
