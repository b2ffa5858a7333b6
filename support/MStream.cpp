#include "MStream.h"

namespace zub {

// One thread only, so a plain counter; numbers are never reused.
static int nextStreamSerial = 1;

MStream::MStream() : serial(nextStreamSerial++), storing(0) {}

}  // namespace zub
