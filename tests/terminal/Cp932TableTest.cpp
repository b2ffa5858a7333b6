// The native converters against the web page's, entry by entry: every UTF-16
// code unit, every supplementary character, every single byte and every lead
// byte with every byte after it. The page's answers come from its converter
// over the checked-in table (tests/terminal/cp932-answers.mjs, run by the
// build), which a Wine test holds to Windows' own conversions.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Cp932.h"
#include "terminal/Cp932Text.h"
#include "terminal/Utf8Sequence.h"

using namespace zub;

namespace {

const int32_t kNoAnswer = -2;
const int32_t kNone = -1;  // no form, or no character

struct PageAnswers {
    std::vector<int32_t> encode = std::vector<int32_t>(0x10000, kNoAnswer);
    std::vector<std::pair<std::string, int32_t>> decode;  // bytes, character
};

int32_t ParseValue(const std::string& field) {
    return field == "-" ? kNone : (int32_t)strtol(field.c_str(), 0, 16);
}

std::string BytesOf(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += (char)strtol(hex.substr(i, 2).c_str(), 0, 16);
    return bytes;
}

std::string HexOf(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

const PageAnswers& Answers() {
    static PageAnswers answers = [] {
        PageAnswers read;
        std::ifstream in(ZUB_CP932_ANSWERS);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind, key, value;
            fields >> kind >> key >> value;
            if (kind == "E")
                read.encode.at(strtol(key.c_str(), 0, 16)) = ParseValue(value);
            else if (kind == "D")
                read.decode.emplace_back(BytesOf(key), ParseValue(value));
            else
                ADD_FAILURE() << "not a line of the answers: " << line;
        }
        return read;
    }();
    return answers;
}

// Where the native converter differs, a few shown and how many there are,
// rather than thousands of failures.
struct Differences {
    std::vector<std::string> found;
    void Add(const std::string& what) { found.push_back(what); }
    std::string Shown() const {
        std::string shown = std::to_string(found.size()) + " differences:";
        for (size_t i = 0; i < found.size() && i < 20; ++i)
            shown += "\n  " + found[i];
        return shown;
    }
};

std::string Utf8Of(uint32_t code) {
    std::string utf8;
    AppendUtf8(code, utf8);
    return utf8;
}

// The bytes of the page's answer for one code unit, its neighbours around it
// so that a conversion that loses its place shows.
std::string Expected(int32_t bytes) {
    std::string out = "<";
    if (bytes > 0xFF)
        out += (char)(bytes >> 8);
    out += (char)(bytes & 0xFF);
    return out + ">";
}

TEST(Cp932Table, EveryCodeUnitEncodesAsInThePage) {
    Differences differences;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        int32_t want = Answers().encode[unit];
        ASSERT_NE(kNoAnswer, want) << "the answers lack U+" << std::hex << unit;
        std::string utf8;
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A lone surrogate has no form; its three bytes are no UTF-8 either.
            if (want != kNone)
                differences.Add("the page encodes a surrogate: " +
                                HexOf(std::string{(char)(unit >> 8), (char)unit}));
            utf8 = {(char)0xED, (char)(0x80 | ((unit >> 6) & 0x3F)), (char)(0x80 | (unit & 0x3F))};
        } else {
            utf8 = Utf8Of(unit);
        }
        std::string got;
        bool converted = Utf8ToCp932("<" + utf8 + ">", got);
        if (converted != (want != kNone) || (converted && got != Expected(want)))
            differences.Add("UTF-8 " + HexOf(utf8) + ": " + (converted ? HexOf(got) : "refused") +
                            ", the page " + (want == kNone ? "refuses it" : HexOf(Expected(want))));
    }
    EXPECT_TRUE(differences.found.empty()) << differences.Shown();
}

TEST(Cp932Table, EverySupplementaryCharacterIsRefused) {
    Differences differences;
    for (uint32_t code = 0x10000; code <= 0x10FFFF; ++code) {
        std::string got;
        if (Utf8ToCp932("a" + Utf8Of(code), got))
            differences.Add("UTF-8 " + HexOf(Utf8Of(code)) + ": " + HexOf(got));
    }
    EXPECT_TRUE(differences.found.empty()) << differences.Shown();
}

TEST(Cp932Table, EveryByteAndPairDecodesAsInThePage) {
    Differences differences;
    size_t singles = 0, pairs = 0;
    for (const auto& [bytes, want] : Answers().decode) {
        (bytes.size() == 1 ? singles : pairs) += 1;
        std::string expected = Utf8Of(want == kNone ? 0xFFFD : want);
        std::string got = Cp932ToUtf8(bytes);
        if (got != expected)
            differences.Add(HexOf(bytes) + ": UTF-8 " + HexOf(got) + ", the page " + HexOf(expected));
    }
    EXPECT_TRUE(differences.found.empty()) << differences.Shown();
    // Every byte alone, and every lead byte with each of the 256 after it.
    size_t leads = 0;
    for (unsigned b = 0; b < 0x100; ++b)
        leads += IsCp932LeadByte((unsigned char)b);
    EXPECT_EQ(256u, singles);
    EXPECT_EQ(leads * 256, pairs);
}

}  // namespace
