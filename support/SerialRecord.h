// The pieces of a serialized record: 32-bit little-endian integers and raw
// bytes, with the checks a loading Serialize makes on what it is given.
#pragma once

#include "MStream.h"

namespace zub {

// A stored string longer than this, or a stored list with more entries (each
// takes at least 8 bytes), is taken for damage rather than allocated.
const int kMaxRecordLength = 64 * 1024 * 1024;
const int kMaxRecordCount = kMaxRecordLength / 8;

void WriteRecordInt(MStream& stream, int value);

// Both raise VMFileException* with cause CauseRead when the stream delivers
// fewer bytes than asked.
int ReadRecordInt(MStream& stream);
void ReadRecordBytes(MStream& stream, void* buffer, int length);

// Raises VMFileException* with cause CauseRead: the record cannot be loaded.
[[noreturn]] void RefuseRecord(MStream& stream);

}  // namespace zub
