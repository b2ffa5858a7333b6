// What the support tests share: a stream over bytes in memory, a temporary
// folder per test, and catching the library's pointer exceptions.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/MStream.h"
#include "support/VMException.h"

namespace zubtest {

typedef std::vector<uint8_t> Bytes;

// Delivers what it holds and then short counts, like a file stream opened
// without ReadFully; never raises.
class MemoryStream : public zub::MStream {
public:
    explicit MemoryStream(Bytes initial = Bytes()) : bytes(std::move(initial)) {}

    int Read(void* buffer, int size, int) override {
        size_t n = std::min<size_t>((size_t)std::max(size, 0), bytes.size() - readAt);
        if (n)
            memcpy(buffer, bytes.data() + readAt, n);
        readAt += n;
        return (int)n;
    }
    int Write(const void* buffer, int size) override {
        const uint8_t* p = (const uint8_t*)buffer;
        bytes.insert(bytes.end(), p, p + size);
        return size;
    }

    Bytes bytes;
    size_t readAt = 0;
};

// Runs action, which must raise a VMFileException*; returns it, owned.
template <typename Action>
std::unique_ptr<zub::VMException> CatchFileException(Action action) {
    try {
        action();
    } catch (zub::VMFileException* e) {
        return std::unique_ptr<zub::VMException>(e);
    }
    ADD_FAILURE() << "no VMFileException was raised";
    return nullptr;
}

// A fresh folder for each test, removed with everything in it afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "zub_support_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string PathOf(const char* name) const { return folder + "/" + name; }

    std::string MakeFile(const char* name, const std::string& content) const {
        std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static std::string ContentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string folder;
};

// Collects what goes to the developers' diagnostic channel during a test.
class DebugOutputCapture {
public:
    DebugOutputCapture() {
        setenv("ZUB_DEBUG_OUTPUT", "1", 1);
        ::testing::internal::CaptureStderr();
    }
    ~DebugOutputCapture() {
        if (!taken)
            Take();
    }
    std::string Take() {
        taken = true;
        std::string text = ::testing::internal::GetCapturedStderr();
        unsetenv("ZUB_DEBUG_OUTPUT");
        return text;
    }

private:
    bool taken = false;
};

}  // namespace zubtest
