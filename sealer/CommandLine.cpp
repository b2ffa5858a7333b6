#include "sealer/CommandLine.h"

#include "cipher/CipherEngine.h"
#include "sealer/SealerLimits.h"

namespace zub {

namespace {

bool IsLeadByte(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) || c >= 0xE0;
}

bool IsEscapable(char c) {
    return c == '"' || c == '\\';
}

// One token being gathered. The buffer may hold a password phrase, so it is
// wiped when the gatherer goes.
class TokenGatherer {
public:
    explicit TokenGatherer(MStringList& list) : m_list(list), m_length(0), m_overflow(false) {}
    ~TokenGatherer() { SecureZero(m_buffer, sizeof m_buffer); }

    void Put(char c) {
        if (m_length < kMaxTokenLength)
            m_buffer[m_length++] = c;
        else
            m_overflow = true;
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
        m_overflow = false;
    }

private:
    MStringList& m_list;
    char m_buffer[kTokenBufferSize];
    int m_length;
    bool m_overflow;
};

}  // namespace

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
            token.Put(p[1]);
            p += 2;
        } else if (IsLeadByte((unsigned char)c)) {
            token.Put(c);
            if (!p[1])
                break;
            token.Put(p[1]);
            p += 2;
        } else {
            token.Put(c);
            ++p;
        }
    }
    token.Finish();
    return list.GetCount();
}

}  // namespace zub
