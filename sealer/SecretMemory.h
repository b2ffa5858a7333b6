// The run's secrets kept out of swap where the platform allows it: the
// phrase, the engine's password record, key table and plaintext buffer, for
// the whole run.
#pragma once

#include "cipher/CipherEngine.h"
#include "sealer/PassPhrase.h"

namespace zub {

// Called once the engine holds its buffers and before any phrase reaches
// them. Best effort: a refusal changes nothing else.
void KeepSecretsInMemory(const CipherEngine& engine, const PassPhrase& phrase);

}  // namespace zub
