// The engine's secrets kept out of swap where the platform allows it: the
// password record, the key table and the plaintext buffer, for the whole run.
#pragma once

#include "cipher/CipherEngine.h"

namespace zub {

// Called once the engine holds its buffers and before any phrase reaches
// them. Best effort: a refusal changes nothing else.
void KeepSecretsInMemory(const CipherEngine& engine);

}  // namespace zub
