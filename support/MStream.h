// The abstract stream that objects serialize themselves through.
#pragma once

namespace zub {

class MStream {
public:
    // Takes the next number of the process-wide count, which starts at 1 and
    // counts every stream ever constructed.
    MStream();
    virtual ~MStream() = default;

    // Both raise VMFileException* on failure; reserved is always 0.
    virtual int Read(void* buffer, int size, int reserved) = 0;
    virtual int Write(const void* buffer, int size) = 0;

    int serial;
    int storing;  // not zero: Serialize stores; zero: it loads

    MStream(const MStream&) = delete;
    MStream& operator=(const MStream&) = delete;
};

}  // namespace zub
