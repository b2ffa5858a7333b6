#include "sealer/SealRequest.h"

#include "cipher/Trailer.h"
#include "cipher/strong/StrongTrailer.h"
#include "sealer/AppMessages.h"
#include "sealer/SealerLimits.h"
#include "sealer/SealerStrings.h"
#include "sealer/StoredText.h"

namespace zub {

// As both sealers start: run after decryption, asking first, in the strong
// format with its default iterations, the program in front.
SealRequest::SealRequest()
    : flags(kRunAfterDecrypt | kAskBeforeRun),
      format(kSealStrong),
      withProgram(true),
      iterations(kStrongDefaultIterations) {}

// A longer hint would wrap the classic block's 16-bit length and be stored
// garbled; the strong format keeps the same ceiling.
bool SetRequestHint(SealRequest& request, const char* hint, bool withPrefix) {
    MString text;
    if (withPrefix && !LoadStoredText(IDS_HINT_PREFIX, text))
        return false;
    int prefixLength = text.GetLength();
    text.Append(hint);
    if (text.GetLength() > kMaxStoredHint) {
        int limit = kMaxStoredHint - prefixLength;
        ShowLimitMessage(IDS_HINT_TOO_LONG, kMbIconExclamation, limit, limit / 2);
        return false;
    }
    request.hint.Assign(text.GetText());
    return true;
}

}  // namespace zub
