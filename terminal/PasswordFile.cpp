#include "PasswordFile.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

namespace zub {

// Far above the longest phrase (4096 bytes) in any encoding; anything
// larger is not a password file.
static const size_t kMaxPasswordFile = 64 * 1024;

bool ReadPasswordFile(const std::string& path, std::string& phrase, std::string& error) {
    bool useStdin = path == "-";
    FILE* f = useStdin ? stdin : fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + strerror(errno);
        return false;
    }
    // No copy of the phrase may stay behind: no buffer of the C library, and
    // strings that never grow (a larger string leaves the old one in the heap).
    setvbuf(f, nullptr, _IONBF, 0);
    std::string raw;
    char buffer[4096];
    raw.reserve(kMaxPasswordFile + sizeof buffer);
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && raw.size() <= kMaxPasswordFile)
        raw.append(buffer, n);
    volatile char* wipe = buffer;  // a store the compiler may not drop
    for (size_t i = 0; i < sizeof buffer; ++i)
        wipe[i] = 0;
    bool failed = ferror(f) != 0;
    if (!useStdin)
        fclose(f);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    if (raw.size() > kMaxPasswordFile) {
        error = path + ": too large for a password file";
        return false;
    }
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
        raw.pop_back();
    phrase.clear();
    phrase.reserve(2 * raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
            phrase += '\r';
        phrase += raw[i];
    }
    std::fill(raw.begin(), raw.end(), '\0');
    return true;
}

}  // namespace zub
