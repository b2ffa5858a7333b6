// The sealer's command line as the system hands it over: any bytes up to the
// first NUL, split into tokens, every token from the third on applied as an
// option, and the whole text applied as one option as well.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "cipher/Trailer.h"
#include "sealer/CommandLine.h"
#include "sealer/CommandOptions.h"
#include "sealer/SealerLimits.h"

using namespace zub;

namespace {

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

void CheckOption(const char* token) {
    const uint16_t before = kRunAfterDecrypt | kAskBeforeRun;
    uint16_t flags = before;
    const char* hint = nullptr;
    bool strong = true;
    OptionCheck check = ApplyOption(token, flags, &hint, &strong);
    if (flags & ~(kRunAfterDecrypt | kAskBeforeRun))
        Broken("an option set a flag that does not exist");
    if (hint && (hint < token || hint > token + strlen(token)))
        Broken("the hint lies outside its token");
    if (check != kOptionApplied && (flags != before || hint || !strong))
        Broken("a refused option changed something");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    text = text.c_str();  // the system's command line ends at its first NUL
    MStringList tokens;
    int count = SplitCommandLine(tokens, text.c_str());
    if (count != tokens.GetCount() || count < 0)
        Broken("the count returned is not the list's");
    size_t gathered = 0;
    for (int i = 0; i < count; ++i) {
        MString& token = tokens.GetAt(i);
        int length = token.GetLength();
        int width = 0;
        for (const char* p = token.GetText(); *p;) {
            int characterWidth = 0;
            p += Utf8CharLength(p, &characterWidth);
            width += characterWidth;
        }
        if (width > kMaxTokenLength || (int)strlen(token.GetText()) != length)
            Broken("a token is longer than its buffer or holds a NUL");
        if (tokens.GetValueAt(i) == kTokenTooLong && length != 0)
            Broken("an over-long token kept text");
        if (tokens.GetValueAt(i) == kTokenAccepted && length == 0)
            Broken("an empty token was listed");
        gathered += (size_t)length;
        if (i >= 2)
            CheckOption(token.GetText());
    }
    if (gathered > text.size())
        Broken("the tokens hold more bytes than the command line");
    CheckOption(text.c_str());
    return 0;
}
