// The key of a strong file: PBKDF2-HMAC-SHA256 over the phrase as typed in
// code page 932 without its trailing line breaks, the trailer's salt and
// iteration count. Writer and reader derive it the same way.
#pragma once

#include <stdint.h>

#include "StrongStatus.h"
#include "StrongTrailer.h"
#include "platform/StrongCrypto.h"

namespace zub {

// Derives the key from the phrase without its trailing line breaks and opens
// `cipher` with it; the raw key is wiped before this returns. Refuses a
// phrase the rules call too short (support/PhraseRules.h) without deriving
// anything.
StrongStatus OpenStrongKey(const uint8_t* phrase, uint32_t length, const StrongTrailer& trailer,
                           platform::GcmCipher& cipher);

// Opens `cipher` with a key derived before.
StrongStatus OpenStrongKey(const uint8_t key[kStrongKeySize], platform::GcmCipher& cipher);

// The status of a failed platform call.
StrongStatus StrongStatusOf(platform::CryptoResult result);

}  // namespace zub
