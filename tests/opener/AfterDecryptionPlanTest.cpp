#include <gtest/gtest.h>

#include "opener/AfterDecryptionPlan.h"

namespace zub {
namespace {

// Flags bit 0 runs or opens the file, bit 1 asks first; bit 1 alone does
// nothing, and the other bits are ignored.
TEST(AfterDecryptionPlan, FirstStepFromFlagsAndName) {
    const struct {
        uint16_t flags;
        const char* name;
        AfterAction expected;
    } cases[] = {
        {0, "a.exe", kShowSaved},      {0, "a.doc", kShowSaved},        {2, "a.exe", kShowSaved},
        {2, "a.doc", kShowSaved},      {3, "a.exe", kAskRun},           {3, "A.EXE", kAskRun},
        {3, "a.ExE", kAskRun},         {3, "予定表.exe", kAskRun},      {3, "a.doc", kFindApplication},
        {3, "a.ex", kFindApplication}, {3, "a.exe2", kFindApplication}, {3, "a.exe.txt", kFindApplication},
        {3, "readme", kShowSaved},     {1, "a.exe", kRunAtOnce},        {1, "a.doc", kFindApplication},
        {1, "readme", kShowSaved},     {0xFFFD, "a.exe", kRunAtOnce},   {0xFFFC, "a.exe", kShowSaved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanAfterDecryption(c.flags, c.name), c.expected) << c.flags << " " << c.name;
}

// The Windows stub decides on UTF-16 names the same way.
TEST(AfterDecryptionPlan, WideNamesFollowTheSameRules) {
    EXPECT_EQ(PlanAfterDecryption(3, L"表示.EXE"), kAskRun);
    EXPECT_EQ(PlanAfterDecryption(1, L"表示.exe"), kRunAtOnce);
    EXPECT_EQ(PlanAfterDecryption(3, L"予定表.doc"), kFindApplication);
    EXPECT_EQ(PlanAfterDecryption(3, L"readme"), kShowSaved);
    EXPECT_EQ(PlanAfterDecryption(0, L"表示.exe"), kShowSaved);
    EXPECT_FALSE(IsExeExtension(L".ＥＸＥ"));
    EXPECT_FALSE(IsExeExtension(L".exe2"));
}

TEST(AfterDecryptionPlan, DocumentNeedsAnApplication) {
    const struct {
        uint16_t flags;
        bool found;
        AfterAction expected;
    } cases[] = {
        {3, true, kAskOpenWith}, {3, false, kShowSaved}, {1, true, kRunAtOnce},
        {1, false, kShowSaved},  {0, true, kShowSaved},  {2, true, kShowSaved},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanForDocument(c.flags, c.found), c.expected) << c.flags << " " << c.found;
}

TEST(AfterDecryptionPlan, ExtensionIsFromTheLastDot) {
    EXPECT_STREQ(ExtensionOf("a.doc"), ".doc");
    EXPECT_STREQ(ExtensionOf("a.b.c"), ".c");
    EXPECT_STREQ(ExtensionOf(".profile"), ".profile");
    EXPECT_STREQ(ExtensionOf("a."), ".");
    EXPECT_EQ(ExtensionOf("readme"), nullptr);
}

TEST(AfterDecryptionPlan, ExeExtensionIsWholeAndCaseBlind) {
    for (const char* yes : {".exe", ".EXE", ".Exe", ".eXe"})
        EXPECT_TRUE(IsExeExtension(yes)) << yes;
    for (const char* no : {".ex", ".exe2", ".exe ", "exe", ".", ".com", ".ＥＸＥ"})
        EXPECT_FALSE(IsExeExtension(no)) << no;
}

}  // namespace
}  // namespace zub
