#include "PasswordFile.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "Translation.h"
#include "support/PhraseRules.h"

namespace zub {

// Far above the longest phrase (4096 bytes) in any encoding; anything
// larger is not a password file.
static const size_t kMaxPasswordFile = 64 * 1024;

void DropTrailingLineBreaks(std::string& phrase) {
    phrase.resize(KeyedPhraseLength((const uint8_t*)phrase.data(), (uint32_t)phrase.size()));
}

PasswordFileResult ReadPasswordFile(const std::string& path, std::string& phrase, std::string& error) {
    bool useStdin = path == "-";
    std::string shown = useStdin ? _("standard input") : path;
    FILE* f = useStdin ? stdin : fopen(path.c_str(), "rb");
    if (!f) {
        // A name that leads nowhere may well be the phrase itself, typed in
        // the file's place: it is not repeated on standard error.
        bool nameLeadsNowhere = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG;
        error = nameLeadsNowhere
                    ? std::string(_("--password-file names no existing file (the name is not repeated: it "
                                    "might be the password phrase itself)"))
                    : shown + ": " + strerror(errno);
        return kPasswordUnreadable;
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
    int readError = ferror(f) ? errno : 0;
    if (!useStdin)
        fclose(f);
    PasswordFileResult result = kPasswordRead;
    if (readError) {
        error = shown + ": " + strerror(readError);
        result = kPasswordUnreadable;
    } else if (raw.size() > kMaxPasswordFile) {
        error = shown + ": " + _("too large for a password file");
        result = kPasswordUnreadable;
    } else if (raw.find('\0') != std::string::npos) {
        // A phrase cut at the NUL would key with less than the user wrote.
        error = shown + ": " + _("the password file holds a NUL byte");
        result = kPasswordInvalid;
    }
    if (result == kPasswordRead) {
        DropTrailingLineBreaks(raw);
        phrase.clear();
        phrase.reserve(2 * raw.size());
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
                phrase += '\r';
            phrase += raw[i];
        }
    }
    std::fill(raw.begin(), raw.end(), '\0');
    return result;
}

}  // namespace zub
