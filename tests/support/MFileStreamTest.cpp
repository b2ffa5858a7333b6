#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "SupportTestKit.h"
#include "support/MFileStream.h"
#include "support/MStringList.h"

using namespace zub;
using namespace zubtest;

namespace {

// Taken during static initialisation, before any test made a stream.
const int kFirstSerial = [] {
    MFileStream first;
    return first.serial;
}();

const int kInputFlags = 0x10024;  // ReadFully | DenyWrite | OpenRead
const int kOutputFlags = 0x1011;  // OpenCreate | DenyReadWrite | OpenWrite

class MFileStreamTest : public TempFolder {};

TEST(MFileStreamSerial, CountsEveryStreamFromOne) {
    EXPECT_EQ(1, kFirstSerial);
    MFileStream a;
    MFileStream b;
    EXPECT_EQ(a.serial + 1, b.serial);
    EXPECT_EQ(0, b.storing);
    auto e = CatchFileException([&] { b.Read(nullptr, 1, 0); });
    ASSERT_TRUE(e);
    EXPECT_EQ(b.serial, e->streamSerial);
    EXPECT_EQ(3, e->classTag);
}

TEST(MFileStreamClosed, EveryOperationRaisesItsCause) {
    struct Case {
        int cause;
        const char* message;
        void (*operation)(MFileStream&);
    };
    const Case cases[] = {
        {2, "read Error.",
         [](MFileStream& s) {
             char b[4];
             s.Read(b, 4, 0);
         }},
        {3, "write Error.", [](MFileStream& s) { s.Write("abcd", 4); }},
        {4, "seek Error.", [](MFileStream& s) { s.Seek(0, 0); }},
        {4, "seek Error.", [](MFileStream& s) { s.Seek(0, 3); }},  // closed comes first
        {5, "getpos Error.", [](MFileStream& s) { s.GetPosition(); }},
        {5, "getpos Error.", [](MFileStream& s) { s.GetLength(); }},
    };
    for (const Case& c : cases) {
        MFileStream s;
        auto e = CatchFileException([&] { c.operation(s); });
        ASSERT_TRUE(e) << c.message;
        EXPECT_EQ(c.cause, e->cause);
        EXPECT_STREQ(c.message, e->message);
        EXPECT_STREQ(c.message, s.GetErrorText().GetText());
    }
}

TEST_F(MFileStreamTest, OpeningAMissingFileFails) {
    std::string name = PathOf("missing.doc");
    MFileStream s;
    auto e = CatchFileException([&] { s.Open(name.c_str(), kInputFlags); });
    ASSERT_TRUE(e);
    EXPECT_EQ(CauseOpen, e->cause);
    EXPECT_EQ("open Error : " + name, e->message);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(name, s.GetFileName().GetText());
    EXPECT_EQ(kInputFlags, s.GetOpenFlags());
}

// A directory, a pipe or a device is no file to seal or to write a sealed
// file over; a pipe without a peer must not hold the open either.
TEST_F(MFileStreamTest, OpeningWhatIsNotARegularFileFails) {
    std::string pipe = PathOf("pipe");
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
    const std::string names[] = {folder, pipe, "/dev/null"};
    for (const std::string& name : names) {
        for (int flags : {0, kInputFlags, kOutputFlags}) {
            MFileStream s;
            auto e = CatchFileException([&] { s.Open(name.c_str(), flags); });
            ASSERT_TRUE(e) << name << " " << flags;
            EXPECT_EQ(CauseOpen, e->cause);
            EXPECT_FALSE(s.IsOpen());
        }
    }
}

TEST_F(MFileStreamTest, WritesAndReadsBack) {
    std::string name = PathOf("out.bin");
    {
        MFileStream out;
        EXPECT_EQ(1, out.Open(name.c_str(), kOutputFlags));
        EXPECT_EQ(5, out.Write("a\0b\r\n", 5));
        EXPECT_EQ(0, out.Write("ignored", 0));
    }
    EXPECT_EQ(std::string("a\0b\r\n", 5), ContentOf(name));
    MFileStream in;
    in.Open(name.c_str(), kInputFlags);
    char buffer[5];
    EXPECT_EQ(5, in.Read(buffer, 5, 0));
    EXPECT_EQ(0, memcmp(buffer, "a\0b\r\n", 5));
}

TEST_F(MFileStreamTest, OutputTruncatesAnExistingFile) {
    std::string name = MakeFile("old.bin", "old content");
    MFileStream out;
    out.Open(name.c_str(), kOutputFlags);
    out.Close();
    EXPECT_EQ("", ContentOf(name));
}

// 100 bytes asked 40 bytes before the end: short count, or under ReadFully a
// read failure; the 40 bytes arrive either way.
TEST_F(MFileStreamTest, ShortReadRaisesOnlyUnderReadFully) {
    std::string content;
    for (int i = 0; i < 140; ++i)
        content += (char)i;
    std::string name = MakeFile("in.bin", content);
    for (int flags : {0x0024, kInputFlags}) {
        MFileStream in;
        in.Open(name.c_str(), flags);
        in.Seek(100, 0);
        char buffer[100] = {};
        if (flags & ReadFully) {
            auto e = CatchFileException([&] { in.Read(buffer, 100, 0); });
            ASSERT_TRUE(e);
            EXPECT_EQ(CauseRead, e->cause);
            EXPECT_EQ("read Error : " + name, e->message);
            EXPECT_TRUE(in.IsOpen());
        } else {
            EXPECT_EQ(40, in.Read(buffer, 100, 0));
        }
        EXPECT_EQ(content.substr(100), std::string(buffer, 40)) << std::hex << flags;
    }
}

TEST_F(MFileStreamTest, FailuresOfTheFileRaiseWithItsName) {
    std::string name = MakeFile("data.bin", "0123456789");
    struct Case {
        const char* what;
        int flags;
        int cause;
        const char* word;
        void (*operation)(MFileStream&);
    };
    const Case cases[] = {
        {"write to a file opened for reading", 0, 3, "write", [](MFileStream& s) { s.Write("x", 1); }},
        {"read from a file opened for writing only", 0x1001, 2, "read",
         [](MFileStream& s) {
             char b[1];
             s.Read(b, 1, 0);
         }},
        {"seek before the start", 0, 4, "seek", [](MFileStream& s) { s.Seek(-5, 0); }},
    };
    for (const Case& c : cases) {
        MFileStream s;
        s.Open(name.c_str(), c.flags);
        auto e = CatchFileException([&] { c.operation(s); });
        ASSERT_TRUE(e) << c.what;
        EXPECT_EQ(c.cause, e->cause) << c.what;
        EXPECT_EQ(std::string(c.word) + " Error : " + name, e->message) << c.what;
        EXPECT_TRUE(s.IsOpen()) << c.what;
    }
}

// A negative size would become a huge unsigned count for the C library.
TEST_F(MFileStreamTest, NegativeSizesTransferNothing) {
    std::string name = MakeFile("data.bin", "0123456789");
    MFileStream s;
    s.Open(name.c_str(), 0x10025);
    std::vector<char> buffer(4);  // on the heap, where the system would write past it
    EXPECT_EQ(0, s.Read(buffer.data(), -1, 0));
    EXPECT_EQ(0, s.Write(buffer.data(), -1));
    EXPECT_EQ(0, s.GetPosition());
    s.Close();
    EXPECT_EQ("0123456789", ContentOf(name));
}

TEST_F(MFileStreamTest, SeekWithAnUnknownOriginDoesNothing) {
    MFileStream s;
    s.Open(MakeFile("data.bin", "0123456789").c_str(), 0);
    s.Seek(4, 0);
    EXPECT_EQ(0, s.Seek(0, 3));
    EXPECT_EQ(0, s.Seek(2, -1));
    EXPECT_EQ(4, s.GetPosition());
    EXPECT_EQ(1, s.Seek(-3, 2));
    EXPECT_EQ(7, s.GetPosition());
    EXPECT_EQ(1, s.Seek(1, 1));
    EXPECT_EQ(8, s.GetPosition());
}

TEST_F(MFileStreamTest, GetLengthRestoresThePosition) {
    MFileStream empty;
    empty.Open(MakeFile("empty.bin", "").c_str(), 0);
    EXPECT_EQ(0, empty.GetLength());

    MFileStream s;
    s.Open(MakeFile("data.bin", std::string(50, 'd')).c_str(), 0);
    s.Seek(10, 0);
    EXPECT_EQ(50, s.GetLength());
    EXPECT_EQ(10, s.GetPosition());
}

// A 64-bit host can stand beyond what a 32-bit position says; the query
// must fail rather than report a cut number.
TEST_F(MFileStreamTest, PositionBeyond32BitsFails) {
    std::string name = PathOf("large.bin");
    MakeFile("large.bin", "");
    ASSERT_EQ(0, truncate(name.c_str(), 3LL << 30));  // sparse: takes no room
    MFileStream s;
    s.Open(name.c_str(), 0);
    s.Seek(0, 2);
    std::string expected = std::string("getpos Error (") + strerror(EOVERFLOW) + "): " + name;
    auto e = CatchFileException([&] { s.GetPosition(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(CauseGetPosition, e->cause);
    EXPECT_EQ(expected, e->message);
    s.Seek(0, 0);
    e = CatchFileException([&] { s.GetLength(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(CauseGetPosition, e->cause);
}

TEST_F(MFileStreamTest, CloseTwiceSucceeds) {
    MFileStream s;
    EXPECT_EQ(1, s.Close());
    s.Open(MakeFile("data.bin", "x").c_str(), 0);
    EXPECT_EQ(1, s.Close());
    EXPECT_EQ(1, s.Close());
    EXPECT_FALSE(s.IsOpen());
}

// The first file, held with DenyReadWrite, must be free again once the
// stream moves on to a second one.
TEST_F(MFileStreamTest, OpenClosesTheFileOpenBefore) {
    std::string first = MakeFile("first.bin", "1");
    std::string second = MakeFile("second.bin", "2");
    MFileStream s;
    s.Open(first.c_str(), 0x0011);
    s.Open(second.c_str(), 0);
    EXPECT_EQ(second, s.GetFileName().GetText());
    MFileStream other;
    EXPECT_EQ(1, other.Open(first.c_str(), 0x0011));
}

// Keeping an existing file or else creating one.
TEST_F(MFileStreamTest, KeepExistingCreatesOnlyWhenMissing) {
    const int flags = 0x3005;  // OpenKeepExisting | OpenCreate | OpenRead | OpenWrite
    std::string existing = MakeFile("kept.bin", "kept");
    std::string missing = PathOf("created.bin");
    for (const std::string& name : {existing, missing}) {
        MFileStream s;
        EXPECT_EQ(1, s.Open(name.c_str(), flags));
        s.Seek(0, 2);
        s.Write("+", 1);
    }
    EXPECT_EQ("kept+", ContentOf(existing));
    EXPECT_EQ("+", ContentOf(missing));
}

// A list stored through one stream and loaded through another; a file cut
// short fails the load even without ReadFully.
TEST_F(MFileStreamTest, CarriesSerializedRecords) {
    std::string name = PathOf("list.bin");
    {
        MStringList list;
        list.AddCopy("ab", 7);
        list.AddCopy("\x83\x65\x83\x58\x83\x67", -1);
        MFileStream out;
        out.Open(name.c_str(), kOutputFlags);
        out.storing = 1;
        list.Serialize(out);
    }
    MStringList loaded;
    MFileStream in;
    in.Open(name.c_str(), kInputFlags);
    loaded.Serialize(in);
    ASSERT_EQ(2, loaded.GetCount());
    EXPECT_STREQ("\x83\x65\x83\x58\x83\x67", loaded.GetAt(1).GetText());
    EXPECT_EQ(-1, loaded.GetValueAt(1));

    ASSERT_EQ(0, truncate(name.c_str(), 20));
    MFileStream cut;
    cut.Open(name.c_str(), 0);
    auto e = CatchFileException([&] { loaded.Serialize(cut); });
    ASSERT_TRUE(e);
    EXPECT_EQ(CauseRead, e->cause);
    EXPECT_EQ(cut.serial, e->streamSerial);
}

}  // namespace
