#include "sealer/CommandLine.h"

#include "cipher/CipherEngine.h"
#include "sealer/SealerLimits.h"

namespace zub {

namespace {

bool IsEscapable(char c) {
    return c == '"' || c == '\\';
}

// A UTF-8 character takes at most three bytes per byte of its CP932 width
// (half-width katakana: three bytes, width one).
const int kMaxUtf8PerWidth = 3;

// One token being gathered. The buffer may hold a password phrase, so it is
// wiped when the gatherer goes.
class TokenGatherer {
public:
    explicit TokenGatherer(MStringList& list) : m_list(list), m_length(0), m_width(0), m_overflow(false) {}
    ~TokenGatherer() { SecureZero(m_buffer, sizeof m_buffer); }

    // One character of length bytes, taking width bytes in CP932.
    void Put(const char* bytes, int length, int width) {
        if (m_overflow || m_width + width > kMaxTokenLength) {
            m_overflow = true;
            return;
        }
        for (int i = 0; i < length; ++i)
            m_buffer[m_length++] = bytes[i];
        m_width += width;
    }

    // Appends the gathered token, if any, and starts the next one.
    void Finish() {
        if (m_overflow) {
            m_list.AddCopy("", kTokenTooLong);
        } else if (m_length > 0) {
            m_buffer[m_length] = 0;
            m_list.AddCopy(m_buffer, kTokenAccepted);
        }
        SecureZero(m_buffer, (uint32_t)m_length);
        m_length = 0;
        m_width = 0;
        m_overflow = false;
    }

private:
    MStringList& m_list;
    char m_buffer[kMaxTokenLength * kMaxUtf8PerWidth + 1];
    int m_length;
    int m_width;
    bool m_overflow;
};

}  // namespace

int Utf8CharLength(const char* text, int* width) {
    unsigned char lead = (unsigned char)text[0];
    int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A character cut short by the end of the text (or a stray byte, which
    // the system's UTF-16 never yields) is taken as it stands.
    for (int i = 1; i < length; ++i) {
        if (((unsigned char)text[i] & 0xC0) != 0x80) {
            length = i;
            break;
        }
    }
    // U+FF61 to U+FF9F, half-width katakana: EF BD A1 to EF BE 9F.
    bool halfWidth = length == 3 && lead == 0xEF &&
                     (((unsigned char)text[1] == 0xBD && (unsigned char)text[2] >= 0xA1) ||
                      ((unsigned char)text[1] == 0xBE && (unsigned char)text[2] <= 0x9F));
    *width = lead < 0x80 || halfWidth ? 1 : 2;
    return length;
}

int SplitCommandLine(MStringList& list, const char* text) {
    TokenGatherer token(list);
    bool inQuotes = false;
    const char* p = text;
    while (*p) {
        char c = *p;
        if (c == ' ' && !inQuotes) {
            token.Finish();
            ++p;
        } else if (c == '"') {
            inQuotes = !inQuotes;
            ++p;
        } else if ((c == '\\' || (c == ' ' && inQuotes)) && IsEscapable(p[1])) {
            token.Put(p + 1, 1, 1);
            p += 2;
        } else {
            int width = 1;
            int length = Utf8CharLength(p, &width);
            token.Put(p, length, width);
            p += length;
        }
    }
    token.Finish();
    return list.GetCount();
}

}  // namespace zub
