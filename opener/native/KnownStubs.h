// The stubs the native opener knows, generated at build time by
// KnownStubs.cmake from the built stub and packaging/released-stubs.txt.
#pragma once

#include <stddef.h>

#include "ProgramPart.h"

namespace zub {

extern const char kThisBuildStubSha256[];  // empty when the build had no stub
extern const KnownStub kReleasedStubs[];
extern const size_t kReleasedStubCount;

}  // namespace zub
