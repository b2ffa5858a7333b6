// The native opener's reader over a whole sealed file: trailer, region
// checks, name and hint blocks, then one decryption run over every chunk
// with the phrase the seed files were sealed with. Besides the sanitizers it
// checks what the opener promises: a stored name never leads out of the
// sealed file's folder, nothing is handed over before a piece has passed
// its check (a wrong phrase hands over nothing), and never more than the
// payload holds.
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "opener/native/SealedFileReader.h"
#include "terminal/Cp932Text.h"

using namespace zub;

namespace {

const char kPhrase[] = "correct horse";

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

// The input as a file the reader can read; it lasts as long as the process.
int TheSealedFile() {
    static int sealed = memfd_create("sealed", 0);
    if (sealed < 0)
        Broken("no scratch space");
    return sealed;
}

class CountingOutput : public PlainOutput {
public:
    bool Put(const uint8_t*, uint64_t size, std::string&) override {
        handed += size;
        return true;
    }
    uint64_t handed = 0;
};

// The restored file lands beside the sealed file under the stored name: the
// name must be one plain file name once it is UTF-8.
void CheckStoredName(const SealedFileInfo& info) {
    std::string name = Cp932ToUtf8(info.name);
    if (name.find('/') != std::string::npos)
        Broken("stored name holds a folder separator");
    if (name == "." || name == "..")
        Broken("stored name names a folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int sealed = TheSealedFile();
    if (ftruncate(sealed, 0) != 0 || (size && pwrite(sealed, data, size, 0) != (ssize_t)size))
        Broken("cannot hold the input");
    Failure failure;
    std::unique_ptr<SealedFileReader> reader = OpenSealedFile(sealed, size, "fuzz", failure);
    if (!reader)
        return 0;
    CheckStoredName(reader->Info());
    Cp932ToUtf8(reader->Info().hint.value_or(""));
    reader->SetPhrase(kPhrase);
    CountingOutput output;
    bool restored = reader->Restore(output, failure);
    if (!restored && failure.status == kExitWrongPhrase && output.handed != 0)
        Broken("a wrong phrase handed content over");
    if (output.handed > reader->Info().payloadLength)
        Broken("more restored than the payload holds");
    return 0;
}
