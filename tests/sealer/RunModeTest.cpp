// Whether the sealer seals at once or shows its dialog, decided from the
// phrase the command line left in the request.
#include <gtest/gtest.h>
#include <string.h>

#include "sealer/PassPhrase.h"
#include "sealer/RunMode.h"

namespace zub {
namespace {

struct ModeCase {
    const char* name;
    const char* token;  // null: no phrase on the command line
    RunMode expected;
};

const ModeCase kModeCases[] = {
    {"no phrase", nullptr, kRunFromDialog},
    {"eight-byte phrase", "password", kRunFromCommandLine},
    {"trailing line breaks are stripped", "password\r\n", kRunFromCommandLine},
    // Passes the length check but leaves nothing once line breaks are gone.
    {"only line breaks", "\r\n\r\n\r\n\r\n", kRunFromDialog},
    {"inner line break stays", "pass\r\nword", kRunFromCommandLine},
};

TEST(DecideRunMode, FromThePhrase) {
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.name);
        PassPhrase phrase;
        if (c.token)
            phrase.Assign(c.token, (uint32_t)strlen(c.token));
        EXPECT_EQ(c.expected, DecideRunMode(phrase.Text()));
    }
}

TEST(DecideRunMode, MissingRecordMeansDialog) {
    EXPECT_EQ(kRunFromDialog, DecideRunMode(nullptr));
}

}  // namespace
}  // namespace zub
