// Whether the sealer runs at once or asks first.
#pragma once

namespace zub {

enum RunMode {
    kRunFromCommandLine,  // a phrase was accepted: seal at once, no success message
    kRunFromDialog,       // no phrase: the dialog asks, and success is reported
};

// Decided from the phrase (the keyed bytes) once the command line is read.
RunMode DecideRunMode(const char* phrase);

}  // namespace zub
