// Points an engine's two work buffers elsewhere for a while. A caller that
// keeps several chunks in larger buffers of its own lets the engine work on
// them where they lie, instead of copying each chunk in and out of the
// engine's buffers. The engine's own buffers come back when this ends.
//
// The engine works on a framed chunk: the plaintext buffer holds the 8-byte
// header before the body and up to 7 pad bytes after it, and a full chunk's
// worth of bytes is used as scratch while decrypting. The caller's buffers
// must allow for that.
#pragma once

#include "CipherEngine.h"

namespace zub {

class RedirectedBuffers {
public:
    explicit RedirectedBuffers(CipherEngine& engine)
        : engine_(engine), plain_(engine.plainBuffer), cipher_(engine.cipherBuffer) {}
    ~RedirectedBuffers() { Point(plain_, cipher_); }

    void Point(uint8_t* plain, uint8_t* cipher) {
        engine_.plainBuffer = engine_.plainView = plain;
        engine_.cipherBuffer = engine_.cipherView = cipher;
    }

    RedirectedBuffers(const RedirectedBuffers&) = delete;
    RedirectedBuffers& operator=(const RedirectedBuffers&) = delete;

private:
    CipherEngine& engine_;
    uint8_t* plain_;
    uint8_t* cipher_;
};

}  // namespace zub
