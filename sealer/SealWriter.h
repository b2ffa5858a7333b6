// The seam between a sealing run and its format. The run does what every
// format needs once (the phrase, the name, the times, the stub image, the
// progress); a writer turns the content into the format's bytes behind the
// stub. The run chooses one writer by the request's format; elsewhere the
// application asks the format only how to count a phrase (SealFormat.h).
#pragma once

#include <stdint.h>

#include "cipher/CipherEngine.h"
#include "sealer/ProgressIndicator.h"
#include "sealer/SealOutcome.h"
#include "sealer/SealRequest.h"
#include "sealer/StubImage.h"

namespace zub {

// What the run gathered for the writer.
struct SealSource {
    const char* input;
    const char* output;
    StubImage stub;  // size 0: no program in front
    uint64_t creationTime;
    uint64_t lastWriteTime;
};

class SealWriter {
public:
    virtual ~SealWriter() = default;
    // Whether the format can be written on this system at all; false after
    // its message. Asked before any question about the output.
    virtual bool Available() = 0;
    // Takes what the format needs from the request and checks the input
    // against the format's limits, before the stub is looked for and the
    // progress shows; false after its message.
    virtual bool Prepare(const SealRequest& request, const SealSource& source) = 0;
    // Writes the sealed file. A failure it returns has been reported; a file
    // that cannot be read or written throws VMFileException*, which the run
    // reports. Nothing is left at the output unless it is complete.
    virtual SealOutcome Write(const SealRequest& request, const SealSource& source,
                              ProgressIndicator& progress) = 0;
};

// The classic format through the program's one cipher engine, whose
// password record is filled from the request's phrase only to key it.
class ClassicFileWriter : public SealWriter {
public:
    explicit ClassicFileWriter(CipherEngine& engine) : m_engine(engine) {}
    bool Available() override { return true; }
    bool Prepare(const SealRequest& request, const SealSource& source) override;
    SealOutcome Write(const SealRequest& request, const SealSource& source,
                      ProgressIndicator& progress) override;

private:
    CipherEngine& m_engine;
};

// The strong format: lengths are 64-bit throughout, there is no 2 GiB
// limit, and the key is derived while the progress shows.
class StrongFileWriter : public SealWriter {
public:
    bool Available() override;
    bool Prepare(const SealRequest&, const SealSource&) override { return true; }
    SealOutcome Write(const SealRequest& request, const SealSource& source,
                      ProgressIndicator& progress) override;
};

}  // namespace zub
