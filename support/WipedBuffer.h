// Room for parts of a text that may be the phrase: overwritten before it
// goes, and sized once, so that it never moves and leaves a copy behind.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "support/Bytes.h"

namespace zub {

template <class T>
class WipedBuffer {
public:
    explicit WipedBuffer(size_t count) : items_(count) {}
    ~WipedBuffer() {
        if (!items_.empty())
            SecureZero(items_.data(), (uint32_t)(items_.size() * sizeof(T)));
    }
    T* Data() { return items_.data(); }

    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

private:
    std::vector<T> items_;
};

}  // namespace zub
