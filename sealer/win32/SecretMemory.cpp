#include "sealer/SecretMemory.h"

namespace zub {

// The Windows programs keep their phrase in ordinary memory, the stub as
// well: Windows writes a running program's pages out only under memory
// pressure, and the phrase is there for the one run.
void KeepSecretsInMemory(const CipherEngine&, const PassPhrase&) {}

}  // namespace zub
