#include "sealer/PassPhrase.h"

#include <string.h>

#include "cipher/CipherEngine.h"

namespace zub {

PassPhrase::PassPhrase() : m_length(0) {
    m_bytes[0] = 0;
}

PassPhrase::~PassPhrase() {
    Clear();
}

bool PassPhrase::Assign(const char* phrase, uint32_t length) {
    Clear();
    length = KeyedPhraseLength((const uint8_t*)phrase, length);
    if (length > kPhraseMaxBytes)
        return false;
    memcpy(m_bytes, phrase, length);
    m_bytes[length] = 0;
    m_length = length;
    return true;
}

void PassPhrase::Clear() {
    SecureZero(m_bytes, sizeof m_bytes);
    m_length = 0;
}

}  // namespace zub
