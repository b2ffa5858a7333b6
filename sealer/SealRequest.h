// One sealing run as a front end asks for it. The Windows command line, the
// encryption dialog and the native sealer's options each fill these fields,
// every text already in the form the sealed file keeps; the run reads
// nothing else, and hands the content to the writer of the format asked for.
#pragma once

#include <stdint.h>

#include "sealer/PassPhrase.h"
#include "sealer/SealFormat.h"
#include "support/MString.h"

namespace zub {

struct SealRequest {
    SealRequest();

    // The file: its folder with the trailing separator and its name as
    // stored on disk, in the system's text (UTF-8). Empty until resolved.
    MString folder;
    MString name;
    // The name the sealed file keeps, in CP932: the file's name as the run
    // converts it, once the front end is done.
    MString storedName;
    PassPhrase phrase;
    // The hint as the sealed file keeps it, in CP932, its first line
    // included when asked for; empty: none.
    MString hint;
    uint16_t flags;  // kRunAfterDecrypt, kAskBeforeRun
    SealFormat format;
    // The decrypting program in front; without it, the strong format's data
    // alone (NAME.zub), which mail systems pass and nobody can run.
    bool withProgram;
    uint32_t iterations;  // of the strong format's key derivation
    // Where the sealed file goes; empty: beside the file, named after it.
    MString output;

    SealRequest(const SealRequest&) = delete;
    SealRequest& operator=(const SealRequest&) = delete;
};

// The hint (CP932) as the request keeps it, led by the hint's first line
// (string 114) when withPrefix. False, after its message, when the sealed
// file could not keep it whole; the request's hint is then unchanged.
bool SetRequestHint(SealRequest& request, const char* hint, bool withPrefix);

}  // namespace zub
