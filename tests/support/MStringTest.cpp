#include <gtest/gtest.h>

#include <string>

#include "SupportTestKit.h"
#include "support/MString.h"

using namespace zub;
using namespace zubtest;

namespace {

std::string TextOf(const MString& s) {
    return std::string(s.GetText(), (size_t)s.GetLength());
}

TEST(MString, NewStringIsEmptyWithoutBuffer) {
    MString s;
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_STREQ("", s.GetText());
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(0, s.GetCapacity());
}

// The first buffer is exact; later growth comes in whole 1024-byte steps.
TEST(MString, AppendGrowsInWholeSteps) {
    struct Step {
        int bytes;
        int length;
        int capacity;
    };
    const Step steps[] = {
        {5, 5, 5},           // first allocation holds exactly the text
        {1, 6, 1029},        // one byte more: one step
        {3000, 3006, 3077},  // free room 1023: 3000 needs two steps
        {71, 3077, 3077},    // exactly fills the room: no growth
        {1, 3078, 4101},
    };
    MString s;
    for (const Step& step : steps) {
        s.Append(std::string((size_t)step.bytes, 'x').data(), step.bytes);
        EXPECT_EQ(step.length, s.GetLength()) << "after " << step.bytes;
        EXPECT_EQ(step.capacity, s.GetCapacity()) << "after " << step.bytes;
    }
}

TEST(MString, AppendOfNothingGivesABufferOfTheTerminatorOnly) {
    MString s;
    s.Append("", 0);
    EXPECT_TRUE(s.HasBuffer());
    EXPECT_EQ(0, s.GetCapacity());
    EXPECT_STREQ("", s.GetText());
}

TEST(MString, ZeroBytesAreCountedButEndTheText) {
    MString s;
    s.Append("a\0b", 3);
    EXPECT_EQ(3, s.GetLength());
    EXPECT_STREQ("a", s.GetText());
}

TEST(MString, NegativeLengthsChangeNothing) {
    MString s;
    s.Assign("abc");
    EXPECT_EQ(0, s.Grow(-1));
    s.Append("xyz", -3);
    EXPECT_EQ("abc", TextOf(s));
    EXPECT_EQ(3, s.GetCapacity());
}

// Growing moves the buffer; the bytes being appended were in the old one.
TEST(MString, AppendOfItsOwnTextSurvivesGrowth) {
    MString s;
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += (char)('a' + i % 26);
    s.Assign(text.c_str());
    s.Append(s.GetText());
    EXPECT_EQ(text + text, TextOf(s));
    s.Append(s.GetText() + 1990, 10);
    EXPECT_EQ(text + text + text.substr(990), TextOf(s));
}

TEST(MString, AssignOfItsOwnTextChangesNothing) {
    MString s;
    s.Append(std::string(3077, 'q').c_str());
    s.Assign(s.GetText());
    EXPECT_EQ(3077, s.GetLength());
    EXPECT_EQ(3077, s.GetCapacity());
}

TEST(MString, AssignLeavesTheCapacityOfTheNewText) {
    MString s;
    s.Append(std::string(5, 'q').c_str());
    s.Append("q");
    s.Append(std::string(3000, 'q').c_str());
    ASSERT_EQ(3077, s.GetCapacity());
    s.Assign("abc");
    EXPECT_EQ("abc", TextOf(s));
    EXPECT_EQ(3, s.GetCapacity());
}

// The old buffer goes before the new text is copied in, so a text from
// inside it must be saved first.
TEST(MString, AssignFromInsideItsOwnBuffer) {
    MString s;
    s.Assign("hello world");
    s.Assign(s.GetText() + 6);
    EXPECT_EQ("world", TextOf(s));
    EXPECT_EQ(5, s.GetCapacity());
}

TEST(MString, NullTextReadsAsEmpty) {
    MString s;
    s.Assign("abc");
    s.Assign(nullptr);
    EXPECT_TRUE(s.HasBuffer());
    EXPECT_STREQ("", s.GetText());
}

TEST(MString, StoresLengthAndBytes) {
    struct Case {
        const char* text;  // null: a string never filled
        Bytes record;
    };
    const Case cases[] = {
        {nullptr, {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"ab", {2, 0, 0, 0, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        MString s;
        if (c.text)
            s.Assign(c.text);
        MemoryStream stream;
        stream.storing = 1;
        s.Serialize(stream);
        EXPECT_EQ(c.record, stream.bytes) << (c.text ? c.text : "(no buffer)");
    }
}

TEST(MString, LoadsWhatWasStored) {
    MString stored;
    stored.Append("x\0y\x82\xa0", 5);
    MemoryStream stream;
    stream.storing = 1;
    stored.Serialize(stream);

    stream.storing = 0;
    MString loaded;
    loaded.Assign("old text");
    loaded.Serialize(stream);
    EXPECT_EQ(TextOf(stored), TextOf(loaded));
    EXPECT_EQ(5, loaded.GetCapacity());
}

TEST(MString, LoadsALengthOfZeroAsNoBuffer) {
    MemoryStream stream({0, 0, 0, 0});
    MString s;
    s.Assign("old");
    s.Serialize(stream);
    EXPECT_FALSE(s.HasBuffer());
}

// Damaged records end in a read failure and an empty string, never in an
// allocation of a stored size or a read past the buffer.
TEST(MString, RefusesDamagedRecords) {
    struct Case {
        const char* what;
        Bytes record;
    };
    const Case cases[] = {
        {"negative length", {0xff, 0xff, 0xff, 0xff}},
        {"length above 64 MiB", {0x01, 0x00, 0x00, 0x04}},
        {"largest length", {0xff, 0xff, 0xff, 0x7f}},
        {"fewer bytes than the length", {10, 0, 0, 0, 'a', 'b', 'c'}},
        {"length cut short", {2, 0}},
        {"nothing at all", {}},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.record);
        MString s;
        s.Assign("old");
        auto e = CatchFileException([&] { s.Serialize(stream); });
        ASSERT_TRUE(e) << c.what;
        EXPECT_EQ(CauseRead, e->cause) << c.what;
        EXPECT_STREQ("read Error.", e->message) << c.what;
        EXPECT_EQ(stream.serial, e->streamSerial) << c.what;
        EXPECT_FALSE(s.HasBuffer()) << c.what;
    }
}

}  // namespace
