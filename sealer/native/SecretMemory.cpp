#include "sealer/SecretMemory.h"

#include "terminal/SecretMemory.h"

namespace zub {

void KeepSecretsInMemory(const CipherEngine& engine, const PassPhrase& phrase) {
    KeepInMemory(const_cast<void*>(phrase.Storage()), PassPhrase::StorageSize());
    KeepInMemory(engine.password, kPasswordRecord);
    KeepInMemory(engine.keyTable.words, kKeyBytes);
    KeepInMemory(engine.plainBuffer, kMaxChunk);
}

}  // namespace zub
