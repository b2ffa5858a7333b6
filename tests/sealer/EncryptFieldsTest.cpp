// The dialog's checks in their order, the phrase limits, and the
// after-decryption choice as trailer flags.
#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "cipher/Trailer.h"
#include "sealer/EncryptFields.h"

namespace zub {
namespace {

int probeCalls;
int probeResult;

int FakeProbe(const char*) {
    ++probeCalls;
    return probeResult;
}

struct FieldCase {
    const char* name;
    int passwordLength;
    int hintLength;
    const char* file;
    int accessError;
    FieldCheck expected;
    bool probed;
};

// Lengths are bytes as the controls deliver them: a Japanese character or a
// typed line break counts two.
const FieldCase kFieldCases[] = {
    {"all valid", 8, 0, "a.txt", 0, kFieldsValid, true},
    {"seven-byte phrase", 7, 0, "a.txt", 0, kFieldPasswordTooShort, false},
    {"empty phrase", 0, 0, "", ENOENT, kFieldPasswordTooShort, false},
    {"longest phrase", 4096, 4096, "a.txt", 0, kFieldsValid, true},
    {"phrase one byte too long", 4097, 0, "a.txt", 0, kFieldPasswordTooLong, false},
    {"short phrase before long hint", 7, 5000, "", 0, kFieldPasswordTooShort, false},
    {"hint one byte too long", 8, 4097, "a.txt", 0, kFieldHintTooLong, false},
    {"long hint before empty file", 8, 4097, "", 0, kFieldHintTooLong, false},
    {"empty file field", 8, 0, "", 0, kFieldFileMissing, false},
    {"access denied", 8, 0, "secret.txt", EACCES, kFieldFileDenied, true},
    {"no such file", 8, 0, "missing.txt", ENOENT, kFieldFileNotFound, true},
    {"bad path", 8, 0, "a\x01:b", EINVAL, kFieldFileNotFound, true},
};

TEST(CheckEncryptFields, FirstFailingCheckWins) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        EncryptDlgValues values;
        values.m_strPassword.Assign(std::string((size_t)c.passwordLength, 'p').c_str());
        values.m_strHint.Assign(std::string((size_t)c.hintLength, 'h').c_str());
        values.m_strFile.Assign(c.file);
        probeCalls = 0;
        probeResult = c.accessError;
        EXPECT_EQ(c.expected, CheckEncryptFields(values, FakeProbe));
        EXPECT_EQ(c.probed ? 1 : 0, probeCalls);
    }
}

TEST(CheckEncryptFields, FourLineBreaksPassTheLengthCheck) {
    EncryptDlgValues values;
    values.m_strPassword.Assign("\r\n\r\n\r\n\r\n");
    values.m_strFile.Assign("a.txt");
    probeResult = 0;
    EXPECT_EQ(kFieldsValid, CheckEncryptFields(values, FakeProbe));
}

struct StrongPhraseCase {
    const char* phrase;
    bool strong;
    FieldCheck expected;
};

// The strong format takes 8 bytes or more once the line breaks at the end
// are removed; the classic format counts them, as its dialog always did.
const StrongPhraseCase kStrongPhraseCases[] = {
    {"abcdefgh", true, kFieldsValid},
    {"abcdefgh\r\n", true, kFieldsValid},
    {"abcdefg\r\n", true, kFieldPasswordTooShort},
    {"abcdefg\r\n", false, kFieldsValid},
    {"\r\n\r\n\r\n\r\n", true, kFieldPasswordTooShort},
    {"\r\nabcdefg", true, kFieldsValid},  // only the end is trimmed
    {"abc\r\nde\r\n\r\n", true, kFieldPasswordTooShort},
    {"\x88\xc3\x8d\x86\x95\xb6\x82\xc5", true, kFieldsValid},  // four Japanese characters
    {"abcdefg", true, kFieldPasswordTooShort},
};

TEST(CheckEncryptFields, StrongPhraseWithoutTrailingLineBreaks) {
    for (const StrongPhraseCase& c : kStrongPhraseCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.phrase)) + (c.strong ? " strong" : " classic"));
        EncryptDlgValues values;
        values.m_strPassword.Assign(c.phrase);
        values.m_strFile.Assign("a.txt");
        values.m_bStrong = c.strong;
        probeResult = 0;
        EXPECT_EQ(c.expected, CheckEncryptFields(values, FakeProbe));
    }
}

// The strong rule is the phrase check: it comes before the hint's.
TEST(CheckEncryptFields, StrongPhraseBeforeLongHint) {
    EncryptDlgValues values;
    values.m_strPassword.Assign("abcdefg\n\n");
    values.m_strHint.Assign(std::string(5000, 'h').c_str());
    values.m_strFile.Assign("a.txt");
    values.m_bStrong = TRUE;
    EXPECT_EQ(kFieldPasswordTooShort, CheckEncryptFields(values, FakeProbe));
}

TEST(FlagsForAction, ComboIndexToFlags) {
    const uint16_t kBoth = kRunAfterDecrypt | kAskBeforeRun;
    struct {
        int index;
        uint16_t before;
        uint16_t after;
    } cases[] = {
        {0, kBoth, 0},
        {1, 0, kBoth},
        {2, kBoth, kRunAfterDecrypt},
        {-1, kAskBeforeRun, kAskBeforeRun},  // no selection: as the command line left it
        {3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.after, FlagsForAction(c.index, c.before));
    }
}

// The dialog starts with the choice the command line's flags stand for, and
// choosing it again gives the same flags, except for asking without running,
// which does nothing and is shown as the report alone.
TEST(ActionForFlags, PreselectsWhatTheFlagsDo) {
    const struct {
        uint16_t flags;
        int index;
    } cases[] = {
        {0, 0},
        {kAskBeforeRun, 0},
        {kRunAfterDecrypt | kAskBeforeRun, 1},
        {kRunAfterDecrypt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(c.index, ActionForFlags(c.flags));
        if (c.flags != kAskBeforeRun) {
            EXPECT_EQ(c.flags, FlagsForAction(ActionForFlags(c.flags), 0));
        }
    }
}

TEST(EncryptDlgValues, StartsAsTheDialogExpects) {
    EncryptDlgValues values;
    EXPECT_EQ(-1, values.m_nAction);
    EXPECT_EQ(TRUE, values.m_bHintPrefix);
    EXPECT_EQ(FALSE, values.m_bStrong);  // the classic format unless asked
    EXPECT_EQ(0, values.m_strPassword.GetLength());
}

TEST(WipeString, OverwritesAndReleases) {
    MString text;
    text.Assign("secret phrase");
    WipeString(text);
    EXPECT_FALSE(text.HasBuffer());
    EXPECT_EQ(0, text.GetLength());
}

}  // namespace
}  // namespace zub
