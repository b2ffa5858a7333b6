#include "MString.h"

#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <functional>
#include <new>

#include "MStream.h"
#include "SerialRecord.h"

namespace zub {

static const int kGrowStep = 1024;

MString::MString() : capacity(0), buffer(nullptr), end(nullptr) {}

MString::~MString() {
    Clear();
}

const char* MString::GetText() const {
    return buffer ? buffer : "";
}

int MString::GetLength() const {
    return buffer ? (int)(end - buffer) : 0;
}

void MString::Clear() {
    free(buffer);
    capacity = 0;
    buffer = nullptr;
    end = nullptr;
}

int MString::Grow(int extra) {
    if (extra < 0 || extra > INT_MAX - 1 - capacity)
        return 0;
    char* block = (char*)malloc((size_t)capacity + (size_t)extra + 1);
    if (!block)
        return 0;
    int length = GetLength();
    if (buffer) {
        memcpy(block, buffer, (size_t)length);
        free(buffer);
    }
    capacity += extra;
    buffer = block;
    end = block + length;
    *end = 0;
    return 1;
}

void MString::Append(const void* bytes, int length) {
    if (length < 0)
        return;
    const char* source = (const char*)bytes;
    // Bytes from our own buffer move when it grows: follow them by offset.
    ptrdiff_t ownOffset = Holds(source) ? source - buffer : -1;
    if (!buffer) {
        if (!Grow(length))
            return;
    } else {
        int room = capacity - GetLength();
        if (room < length) {
            // The smallest number of whole steps that makes room, taken at once.
            long long steps = ((long long)length - room + kGrowStep - 1) / kGrowStep;
            long long extra = steps * kGrowStep;
            if (extra > INT_MAX || !Grow((int)extra))
                return;
        }
    }
    if (ownOffset >= 0)
        source = buffer + ownOffset;
    if (length > 0) {
        memmove(end, source, (size_t)length);
        end += length;
        *end = 0;
    }
}

MString& MString::Append(const char* text) {
    if (!text)
        text = "";
    Append(text, (int)strlen(text));
    return *this;
}

MString& MString::Assign(const char* text) {
    if (buffer && text == buffer)
        return *this;
    if (Holds(text)) {
        // A text inside our buffer must be copied before the buffer goes.
        MString copy;
        copy.Append(text);
        TakeOver(copy);
        return *this;
    }
    Clear();
    return Append(text);
}

void MString::Serialize(MStream& stream) {
    if (stream.storing) {
        int length = GetLength();
        WriteRecordInt(stream, length);
        stream.Write(GetText(), length);
        return;
    }
    Clear();
    int length = ReadRecordInt(stream);
    if (length == 0)
        return;
    if (length < 0 || length > kMaxRecordLength)
        RefuseRecord(stream);
    if (!Grow(length))
        throw std::bad_alloc();
    try {
        ReadRecordBytes(stream, end, length);
    } catch (...) {
        Clear();
        throw;
    }
    end += length;
    *end = 0;
}

void MString::TakeOver(MString& other) {
    Clear();
    capacity = other.capacity;
    buffer = other.buffer;
    end = other.end;
    other.capacity = 0;
    other.buffer = nullptr;
    other.end = nullptr;
}

bool MString::Holds(const void* bytes) const {
    std::less<const void*> before;
    return bytes && buffer && !before(bytes, buffer) && before(bytes, buffer + capacity + 1);
}

}  // namespace zub
