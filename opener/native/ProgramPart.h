// The program part of a sealed file: every byte before its payload, the
// decrypting program that runs when the recipient starts the file. Whoever
// swaps it for another program gets a file that looks the same, so the
// native opener tells by its SHA-256 whether it is the stub of this build,
// one of the released stubs (packaging/released-stubs.txt), or unknown.
#pragma once

#include <stdint.h>

#include <string>

namespace zub {

enum ProgramOrigin {
    kProgramOfThisBuild,  // the stub this build's zubseal writes
    kProgramReleased,     // a stub of a released version, not this build's
    kProgramUnknown,      // anything else: not a program zub wrote
    kProgramNone,         // no bytes before the payload: a file that runs nowhere (NAME.zub)
};

// No stub of zub comes near this size (the format allows 30720 bytes): a
// program part larger is unknown without reading it, so that a forged
// trailer cannot make the opener read gigabytes before it refuses the file.
const uint64_t kLargestStub = 1 << 20;

struct ProgramPart {
    uint64_t length = 0;
    std::string sha256;  // lower-case hex; empty when longer than kLargestStub or none
    ProgramOrigin origin = kProgramUnknown;
    std::string release;  // the version that released it; empty when none did
};

// SHA-256 of the first `length` bytes of the open file `fd`. False when they
// cannot all be read.
bool HashProgramPart(int fd, uint64_t length, std::string& sha256);

// The first `length` bytes of the open file `fd`, hashed (up to
// kLargestStub) and told by the stubs this program was built to know; none
// at all is kProgramNone. False when they cannot be read.
bool CheckProgramPart(int fd, uint64_t length, ProgramPart& part);

// Where a program part with this SHA-256 comes from: this build's stub
// (empty when none was built) or one of the released stubs.
struct KnownStub {
    const char* version;
    const char* sha256;
};
ProgramPart IdentifyProgramPart(const std::string& sha256, const char* thisBuild, const KnownStub* released,
                                size_t releasedCount);

}  // namespace zub
