/*
 * Identifies the program at the front of a sealed file. CheckProgramPart hashes its first `length`
 * bytes with OpenSSL's SHA-256 and looks up the lowercase hex digest among the stubs of this build
 * and of releases. It records the origin, release and length in a ProgramPart.
 */
#include "ProgramPart.h"

#include <errno.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <memory>

#include "KnownStubs.h"

namespace zub {

bool HashProgramPart(int fd, uint64_t length, std::string& sha256) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return false;
    uint8_t buffer[65536];
    // pread reads at absolute offsets from 0 and leaves the descriptor's file position alone;
    // EINTR repeats the same read, and a read returning 0 before `length` bytes (a shorter file)
    // fails the hash.
    for (uint64_t done = 0; done < length;) {
        size_t want = length - done < sizeof buffer ? (size_t)(length - done) : sizeof buffer;
        ssize_t got = pread(fd, buffer, want, (off_t)done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || EVP_DigestUpdate(context.get(), buffer, (size_t)got) != 1)
            return false;
        done += (uint64_t)got;
    }
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return false;
    static const char kHex[] = "0123456789abcdef";
    // Two lowercase hex digits per byte, high half first: byte 0xA7 gives "a7", so 32 bytes give
    // 64 characters.
    sha256.clear();
    for (unsigned int i = 0; i < digestLength; ++i) {
        sha256 += kHex[digest[i] >> 4];
        sha256 += kHex[digest[i] & 15];
    }
    return true;
}

ProgramPart IdentifyProgramPart(const std::string& sha256, const char* thisBuild, const KnownStub* released,
                                size_t releasedCount) {
    ProgramPart part;
    part.sha256 = sha256;
    // The newest release of these bytes: a release that left the stub as it
    // was lists the same SHA-256 again.
    for (size_t i = 0; i < releasedCount; ++i) {
        // The loop does not stop at a match, so the last listed match sets the release.
        if (sha256 == released[i].sha256) {
            part.origin = kProgramReleased;
            part.release = released[i].version;
        }
    }
    // A match with this build's stub overrides a release match; an empty thisBuild matches
    // nothing.
    if (*thisBuild && sha256 == thisBuild)
        part.origin = kProgramOfThisBuild;
    return part;
}

bool CheckProgramPart(int fd, uint64_t length, ProgramPart& part) {
    part = ProgramPart();
    if (length == 0) {
        // Nothing runs when the file is started: there is no program to trust.
        part.origin = kProgramNone;
    } else if (length <= kLargestStub) {
        std::string sha256;
        if (!HashProgramPart(fd, length, sha256))
            return false;
        part = IdentifyProgramPart(sha256, kThisBuildStubSha256, kReleasedStubs, kReleasedStubCount);
    }
    // Set after the assignment above, which replaced the whole part.
    part.length = length;
    return true;
}

}  // namespace zub
