#include "platform/win32/Utf16Text.h"

namespace zub::platform {

namespace {

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Checked here rather than with WC_ERR_INVALID_CHARS, which systems before
// Vista do not know.
bool SurrogatesPaired(const wchar_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1]))
            ++i;
        else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
            return false;
    }
    return true;
}

}  // namespace

std::wstring Utf16(const char* utf8) {
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, NULL, 0);
    if (length <= 1)
        return std::wstring();
    std::wstring wide((size_t)length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
    wide.resize((size_t)length - 1);
    return wide;
}

bool Utf8(const wchar_t* text, size_t length, std::string& out) {
    out.clear();
    if (length == 0)
        return true;
    if (!SurrogatesPaired(text, length))
        return false;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, (int)length, NULL, 0, NULL, NULL);
    if (bytes <= 0)
        return false;
    out.assign((size_t)bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, (int)length, &out[0], bytes, NULL, NULL);
    return true;
}

bool Utf8(const std::wstring& text, std::string& out) {
    return Utf8(text.data(), text.size(), out);
}

void Wipe(std::string& text) {
    if (!text.empty())
        SecureZeroMemory(&text[0], text.size());
    text.clear();
}

void Wipe(std::wstring& text) {
    if (!text.empty())
        SecureZeroMemory(&text[0], text.size() * sizeof(wchar_t));
    text.clear();
}

}  // namespace zub::platform
