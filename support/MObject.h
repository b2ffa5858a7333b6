// The root of the support library's data objects: something that can be
// written to and read back from a stream.
#pragma once

namespace zub {

class MStream;

class MObject {
public:
    MObject() = default;
    virtual ~MObject() = default;

    // Stores the object when stream.storing is set, loads it otherwise.
    virtual void Serialize(MStream& stream) { (void)stream; }

    MObject(const MObject&) = delete;
    MObject& operator=(const MObject&) = delete;
};

}  // namespace zub
