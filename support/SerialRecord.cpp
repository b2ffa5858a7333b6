#include "SerialRecord.h"

#include <stdint.h>

#include "VMException.h"

namespace zub {

void WriteRecordInt(MStream& stream, int value) {
    uint32_t bits = (uint32_t)value;
    unsigned char bytes[4] = {(unsigned char)bits, (unsigned char)(bits >> 8), (unsigned char)(bits >> 16),
                              (unsigned char)(bits >> 24)};
    stream.Write(bytes, 4);
}

int ReadRecordInt(MStream& stream) {
    unsigned char bytes[4];
    ReadRecordBytes(stream, bytes, 4);
    return (int)((uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                 ((uint32_t)bytes[3] << 24));
}

void ReadRecordBytes(MStream& stream, void* buffer, int length) {
    // Without ReadFully a file stream reports the end of its file only by a
    // short count; a record cut there is as unusable as a failed read.
    if (stream.Read(buffer, length, 0) < length)
        RefuseRecord(stream);
}

void RefuseRecord(MStream& stream) {
    throw new VMFileException(CauseRead, stream.serial, "read Error.");
}

}  // namespace zub
