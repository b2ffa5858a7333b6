// The formats a sealer writes, and how each counts a phrase against the
// rules (support/PhraseRules.h).
#pragma once

#include "support/PhraseRules.h"

namespace zub {

enum SealFormat {
    kSealClassic,  // the Windows sealer's own format, for old recipients
    kSealStrong,   // PBKDF2 and AES-256-GCM: the default
};

// The classic format's checks count the phrase as typed, as its dialog
// always did; the strong format's count only the bytes the key is derived
// from.
inline PhraseCounting PhraseCountingOf(SealFormat format) {
    return format == kSealStrong ? kCountKeyed : kCountTyped;
}

}  // namespace zub
