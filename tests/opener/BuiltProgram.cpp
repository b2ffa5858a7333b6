#include "BuiltProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace zubtest {

const Program kSealer{"zubseal.exe", ZUB_SEALER_PATH};
const Program kStub{"zubopen.exe", ZUB_STUB_PATH};

PeImage ImageOf(const Program& program) {
    std::ifstream in(program.path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PeImage image;
    std::string error;
    EXPECT_FALSE(bytes.empty()) << "no " << program.name << " at " << program.path
                                << " (build the Windows programs first)";
    EXPECT_TRUE(bytes.empty() || ReadPeImage(bytes, image, error)) << error;
    return image;
}

}  // namespace zubtest
