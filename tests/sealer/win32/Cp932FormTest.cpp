// The Windows sealer's conversion into CP932, run under Wine: the cases every
// converter is held to (web/test/composed-forms.json), with the system's
// conversion, character types and NormalizeString.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "sealer/win32/Cp932Form.h"

namespace zub {
namespace {

std::wstring Wide(const std::string& utf8) {
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), (int)utf8.size(), NULL, 0);
    std::wstring wide((size_t)length, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), (int)utf8.size(), &wide[0], length);
    return wide;
}

std::string HexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Cp932Form, ComposesABaseAndItsMarksOnlyWhereTheyHaveNoForm) {
    if (!SystemComposes())
        GTEST_SKIP() << "this system has no NormalizeString: such sequences are refused as typed";
    std::ifstream file(ZUB_COMPOSED_FORMS);
    ASSERT_TRUE(file) << ZUB_COMPOSED_FORMS;
    nlohmann::json cases = nlohmann::json::parse(file)["cases"];
    ASSERT_FALSE(cases.empty());
    for (const auto& row : cases) {
        std::string why = row["why"], cp932 = "left over";
        bool converted = ConvertToCp932(Wide(row["typed"]), cp932);
        if (row.contains("cp932")) {
            ASSERT_TRUE(converted) << why;
            EXPECT_EQ(row["cp932"].get<std::string>(), HexOf(cp932)) << why;
        } else {
            EXPECT_FALSE(converted) << why;
            EXPECT_EQ("", cp932) << why;
        }
    }
}

TEST(Cp932Form, NothingIsStoredAsALookAlike) {
    struct {
        const wchar_t* typed;
        bool converted;
        const char* cp932;
    } rows[] = {
        {L"", true, ""},        {L"\u5831\u544A\u66F8.txt", true, "95f18d908f912e747874"},
        {L"\u00E9", false, ""},  // best fit would make it "e"
        {L"\u00A5", false, ""},  // and this the backslash
        {L"\xD800", false, ""},
    };
    for (const auto& row : rows) {
        std::string cp932;
        EXPECT_EQ(row.converted, ConvertToCp932(row.typed, cp932)) << HexOf(cp932);
        EXPECT_EQ(row.cp932, HexOf(cp932));
    }
}

}  // namespace
}  // namespace zub
