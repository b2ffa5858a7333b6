#include <gtest/gtest.h>

#include "SupportTestKit.h"
#include "support/MStringList.h"

using namespace zub;
using namespace zubtest;

namespace {

// Two entries, (ab, 7) and (empty, 0): count, then value and record each.
const Bytes kTwoEntries = {2, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0};

TEST(MStringList, GrowsByTenSlots) {
    MStringList list;
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(i, list.AddCopy("x", i));
    EXPECT_EQ(10, list.GetCapacity());
    EXPECT_EQ(11, list.AddCopy("eleventh", 11));
    EXPECT_EQ(20, list.GetCapacity());
    EXPECT_STREQ("eleventh", list.GetAt(10).GetText());
    EXPECT_EQ(11, list.GetValueAt(10));
    EXPECT_EQ(1, list.GetValueAt(0));
}

TEST(MStringList, GivesTheEmptyEntryOutsideTheList) {
    MStringList list;
    list.AddCopy("a", 1);
    list.AddCopy("b", 2);
    for (int index : {-1, 2, 3, 1000}) {
        EXPECT_STREQ("", list.GetAt(index).GetText()) << index;
        EXPECT_EQ(0, list.GetAt(index).GetLength()) << index;
        EXPECT_EQ(0, list.GetValueAt(index)) << index;
    }
}

// The entry handed out for a bad index is a real string a caller can write to;
// the next caller must still find it empty.
TEST(MStringList, EmptyEntryStaysEmpty) {
    MStringList list;
    list.GetAt(5).Assign("scribbled");
    EXPECT_STREQ("", list.GetAt(5).GetText());
}

TEST(MStringList, AnEntryWithoutAStringReadsAsEmpty) {
    MStringList list;
    EXPECT_EQ(1, list.Add(nullptr, 9));
    EXPECT_STREQ("", list.GetAt(0).GetText());
    EXPECT_EQ(9, list.GetValueAt(0));
    MemoryStream stream;
    stream.storing = 1;
    list.Serialize(stream);
    EXPECT_EQ(Bytes({1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0}), stream.bytes);
}

TEST(MStringList, ClearEmptiesTheList) {
    MStringList list;
    list.AddCopy("a", 1);
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(0, list.GetCapacity());
    EXPECT_EQ(1, list.AddCopy("again", 2));
}

TEST(MStringList, StoresEntriesInOrder) {
    MStringList list;
    list.AddCopy("ab", 7);
    list.Add(new MString, 0);
    MemoryStream stream;
    stream.storing = 1;
    list.Serialize(stream);
    EXPECT_EQ(kTwoEntries, stream.bytes);
}

TEST(MStringList, LoadsStoredEntries) {
    MemoryStream stream(kTwoEntries);
    MStringList list;
    list.AddCopy("replaced", 3);
    list.Serialize(stream);
    ASSERT_EQ(2, list.GetCount());
    EXPECT_STREQ("ab", list.GetAt(0).GetText());
    EXPECT_EQ(7, list.GetValueAt(0));
    EXPECT_FALSE(list.GetAt(1).HasBuffer());
    EXPECT_EQ(0, list.GetValueAt(1));
    EXPECT_EQ(kTwoEntries.size(), stream.readAt);
}

TEST(MStringList, LoadsACountOfZeroOrLessAsEmpty) {
    for (Bytes record : {Bytes{0, 0, 0, 0}, Bytes{0xfe, 0xff, 0xff, 0xff}}) {
        MemoryStream stream(record);
        MStringList list;
        list.AddCopy("replaced", 3);
        list.Serialize(stream);
        EXPECT_EQ(0, list.GetCount());
    }
}

// A damaged record ends in a read failure; entries loaded before the damage
// stay, and nothing half-loaded is lost (the leak checker watches).
TEST(MStringList, RefusesDamagedRecords) {
    struct Case {
        const char* what;
        Bytes record;
        int entriesKept;
        size_t bytesRead;  // an absurd count is refused before any entry is read
    };
    const Case cases[] = {
        {"absurd count", {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 4},
        {"count above the entries 64 MiB can hold", {0x01, 0x00, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 4},
        {"count beyond the entries present", {3, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 'a'}, 1, 13},
        {"entry with a damaged length", {2, 0, 0, 0, 7, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}, 0, 12},
        {"entry cut inside its text", {1, 0, 0, 0, 7, 0, 0, 0, 5, 0, 0, 0, 'a', 'b'}, 0, 14},
        {"value cut short", {1, 0, 0, 0, 7, 0}, 0, 6},
    };
    for (const Case& c : cases) {
        MemoryStream stream(c.record);
        MStringList list;
        auto e = CatchFileException([&] { list.Serialize(stream); });
        ASSERT_TRUE(e) << c.what;
        EXPECT_EQ(CauseRead, e->cause) << c.what;
        EXPECT_EQ(c.entriesKept, list.GetCount()) << c.what;
        EXPECT_EQ(c.bytesRead, stream.readAt) << c.what;
    }
}

}  // namespace
