// Loading a string list from any bytes through Serialize, as from a damaged
// or forged record: it loads or raises the library's exception, never more.
// A record that loads is stored again and must give back the very bytes it
// was loaded from.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include "support/MStream.h"
#include "support/MStringList.h"
#include "support/VMException.h"

using namespace zub;

namespace {

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

// Hands out the fuzzer's bytes and then short counts, as a file stream does
// at its end; collects what is stored.
class BytesStream : public MStream {
public:
    BytesStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Read(void* buffer, int size, int) override {
        size_t n = std::min<size_t>((size_t)std::max(size, 0), size_ - read_);
        memcpy(buffer, data_ + read_, n);
        read_ += n;
        return (int)n;
    }
    int Write(const void* buffer, int size) override {
        const uint8_t* p = (const uint8_t*)buffer;
        stored.insert(stored.end(), p, p + size);
        return size;
    }
    size_t Consumed() const { return read_; }
    std::vector<uint8_t> stored;

private:
    const uint8_t* data_;
    size_t size_;
    size_t read_ = 0;
};

// Every entry must be readable whole, whether or not the load finished.
void Walk(MStringList& list) {
    if (list.GetCount() < 0 || list.GetCount() > list.GetCapacity())
        Broken("count outside the list's slots");
    for (int i = 0; i < list.GetCount(); ++i) {
        MString& entry = list.GetAt(i);
        const char* text = entry.GetText();
        if (entry.GetLength() < 0 || text[entry.GetLength()] != 0)
            Broken("an entry is not terminated at its length");
    }
}

// A list that loaded has read its count from the first four bytes.
int32_t StoredCount(const uint8_t* data) {
    return (int32_t)((uint32_t)data[0] | ((uint32_t)data[1] << 8) | ((uint32_t)data[2] << 16) |
                     ((uint32_t)data[3] << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const uint8_t kEmpty = 0;
    BytesStream in(size ? data : &kEmpty, size);
    in.storing = 0;
    MStringList list;
    bool loaded = false;
    try {
        list.Serialize(in);
        loaded = true;
    } catch (VMFileException* e) {
        delete e;
    } catch (const std::bad_alloc&) {
    }
    Walk(list);
    // A negative count loads as an empty list, which stores as count 0.
    if (!loaded || StoredCount(data) < 0)
        return 0;
    BytesStream out(nullptr, 0);
    out.storing = 1;
    list.Serialize(out);
    if (out.stored.size() != in.Consumed() || memcmp(out.stored.data(), data, in.Consumed()) != 0)
        Broken("a loaded list stores other bytes than it was loaded from");
    return 0;
}
