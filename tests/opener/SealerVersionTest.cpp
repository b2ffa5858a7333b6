// zubseal.exe keeps the version the Windows sealer has always shown, whatever
// version the native tools and the package carry: file and product version
// 4.0.0.1, in Japanese. Read from the built program's version resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "PeImage.h"

namespace zubtest {
namespace {

const uint32_t RT_VERSION = 16;
const uint32_t kJapanese = 0x411;

uint32_t U32At(const std::vector<uint8_t>& data, size_t at) {
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | (uint32_t)data[at + 3] << 24;
}

// The value of a StringFileInfo entry: the UTF-16 key, its terminator and
// padding to a 32-bit boundary, then the value up to its terminator. ASCII
// values only; others come back empty.
std::string StringValue(const std::vector<uint8_t>& data, const std::string& key) {
    std::vector<uint8_t> wide;
    for (char c : key + '\0') {
        wide.push_back((uint8_t)c);
        wide.push_back(0);
    }
    auto found = std::search(data.begin(), data.end(), wide.begin(), wide.end());
    if (found == data.end())
        return "";
    size_t at = (size_t)(found - data.begin()) + wide.size();
    at = (at + 3) & ~(size_t)3;
    std::string value;
    for (; at + 1 < data.size() && (data[at] || data[at + 1]); at += 2) {
        if (data[at + 1] || data[at] >= 0x80)
            return "";
        value += (char)data[at];
    }
    return value;
}

TEST(SealerImage, KeepsItsFixedJapaneseVersion) {
    std::ifstream in(ZUB_SEALER_PATH, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << "no sealer at " << ZUB_SEALER_PATH;
    PeImage image;
    std::string error;
    ASSERT_TRUE(ReadPeImage(bytes, image, error)) << error;

    const PeResource* version = nullptr;
    for (const PeResource& r : image.resources)
        if (r.type == RT_VERSION)
            version = &r;
    ASSERT_NE(nullptr, version) << "zubseal.exe has no version resource";
    EXPECT_EQ(kJapanese, version->language);

    // VS_FIXEDFILEINFO: signature, structure version, then file and product
    // versions as two 32-bit words each (major.minor, build.revision).
    const std::vector<uint8_t>& data = version->data;
    const uint8_t signature[] = {0xBD, 0x04, 0xEF, 0xFE};
    auto fixed = std::search(data.begin(), data.end(), std::begin(signature), std::end(signature));
    ASSERT_NE(data.end(), fixed);
    size_t at = (size_t)(fixed - data.begin());
    ASSERT_LE(at + 24, data.size());
    EXPECT_EQ(0x00040000u, U32At(data, at + 8));   // file version 4.0
    EXPECT_EQ(0x00000001u, U32At(data, at + 12));  //              .0.1
    EXPECT_EQ(0x00040000u, U32At(data, at + 16));  // product version 4.0
    EXPECT_EQ(0x00000001u, U32At(data, at + 20));  //                 .0.1
    EXPECT_EQ("4, 0, 0, 1", StringValue(data, "FileVersion"));
    EXPECT_EQ("4, 0, 0, 1", StringValue(data, "ProductVersion"));
    EXPECT_EQ("zub", StringValue(data, "ProductName"));
}

}  // namespace
}  // namespace zubtest
