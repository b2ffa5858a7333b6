// The two Windows programs as the build wrote them, for the tests that read
// what the Windows loader reads of them before any of their code runs.
#pragma once

#include <ostream>

#include "PeImage.h"

namespace zubtest {

struct Program {
    const char* name;
    const char* path;
};

// Test names and messages show the program's name, not its bytes.
inline void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

extern const Program kSealer;
extern const Program kStub;

// The program's image; a failed expectation when it is missing or unreadable.
PeImage ImageOf(const Program& program);

}  // namespace zubtest
