// A growable, zero-terminated byte string in the system's ANSI code page.
// Lengths and capacities count bytes.
#pragma once

#include "MObject.h"

#if defined(__MINGW32__)
#define ZUB_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define ZUB_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

namespace zub {

class MString : public MObject {
public:
    MString();
    ~MString() override;

    // The text, or the empty text while the string has no buffer.
    const char* GetText() const;
    int GetLength() const;
    // Bytes the buffer holds besides its terminator; 0 without a buffer.
    int GetCapacity() const { return capacity; }
    bool HasBuffer() const { return buffer != nullptr; }

    void Clear();
    // Adds extra bytes of room; 1, or 0 (string unchanged) when no memory
    // was obtained or extra is negative.
    int Grow(int extra);
    // A first buffer holds exactly the bytes; later growth is in whole
    // 1024-byte steps. Zero bytes are copied like any other.
    void Append(const void* bytes, int length);
    MString& Append(const char* text);
    // The capacity afterwards equals the new length. The text may lie inside
    // the string's own buffer.
    MString& Assign(const char* text);
    // printf-style, cut to 4095 bytes; arguments may point into the string.
    void Format(const char* format, ...) ZUB_PRINTF_FORMAT(2, 3);

    // Record: 32-bit little-endian length, then the bytes without terminator.
    void Serialize(MStream& stream) override;

private:
    void TakeOver(MString& other);
    bool Holds(const void* bytes) const;

    int capacity;
    char* buffer;
    char* end;
};

}  // namespace zub
