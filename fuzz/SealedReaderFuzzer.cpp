// The native opener's reader over a whole sealed file: trailer, region
// checks, name and hint blocks, then one decryption run over every chunk
// with the phrase the seed files were sealed with. Besides the sanitizers it
// checks what the opener promises: a stored name never leads out of the
// sealed file's folder, a failed run leaves nothing, a successful one leaves
// exactly the restored file.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "opener/terminal/SealedFileOpener.h"
#include "terminal/Cp932Text.h"

using namespace zub;

namespace {

const char kPhrase[] = "correct horse";

[[noreturn]] void Broken(const char* what) {
    fprintf(stderr, "broken promise: %s\n", what);
    abort();
}

// The input as a file the reader can open by name, and a folder to restore
// into; both last as long as the process.
struct Scratch {
    Scratch() {
        sealed = memfd_create("sealed", 0);
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        folder = std::string(base) + "/zub-fuzz-XXXXXX";
        if (sealed < 0 || !mkdtemp(&folder[0]))
            Broken("no scratch space");
        sealedPath = "/proc/self/fd/" + std::to_string(sealed);
        target = folder + "/restored";
    }
    ~Scratch() {
        unlink(target.c_str());
        rmdir(folder.c_str());
    }
    void Hold(const uint8_t* data, size_t size) {
        if (ftruncate(sealed, 0) != 0 || (size && pwrite(sealed, data, size, 0) != (ssize_t)size))
            Broken("cannot hold the input");
    }
    int FilesLeft() const {
        int n = 0;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                    ++n;
            closedir(d);
        }
        return n;
    }
    int sealed;
    std::string folder, sealedPath, target;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

// The restored file lands beside the sealed file under the stored name: the
// name must be one plain file name once it is UTF-8.
void CheckStoredName(const SealedFileOpener& opener) {
    std::string name = Cp932ToUtf8(opener.StoredName());
    if (name.find('/') != std::string::npos)
        Broken("stored name holds a folder separator");
    if (name == "." || name == "..")
        Broken("stored name names a folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& scratch = TheScratch();
    scratch.Hold(data, size);
    SealedFileOpener opener;
    Failure failure;
    if (!opener.Startup(scratch.sealedPath, failure))
        return 0;
    CheckStoredName(opener);
    Cp932ToUtf8(opener.Hint() ? opener.Hint() : "");
    strcpy(opener.password, kPhrase);
    opener.SetPassword(0);
    if (!opener.Restore(scratch.target, failure)) {
        if (scratch.FilesLeft() != 0)
            Broken("a failed run left a file behind");
        return 0;
    }
    struct stat st;
    if (scratch.FilesLeft() != 1 || stat(scratch.target.c_str(), &st) != 0)
        Broken("a successful run left other than the restored file");
    if ((uint64_t)st.st_size > opener.trailer.payloadLength)
        Broken("more restored than the payload holds");
    unlink(scratch.target.c_str());
    return 0;
}
