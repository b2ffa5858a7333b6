#include <gtest/gtest.h>

#include "support/BoundedFormat.h"

using namespace zub;

namespace {

// Both formatter conventions must give the same three outcomes. C99 reports
// the length the whole text needs; the Windows run-time library's own
// _vsnprintf, asked for at most 4095 bytes, reports -1 when they do not
// suffice and 4095 for a text that fills them exactly.
TEST(BoundedFormat, ClassifiesEitherConvention) {
    struct Case {
        FormatConvention convention;
        int result;
        FormatOutcome outcome;
    };
    const Case cases[] = {
        {FormatConvention::C99, 0, FormatOutcome::Whole},
        {FormatConvention::C99, 4095, FormatOutcome::Whole},
        {FormatConvention::C99, 4096, FormatOutcome::Cut},
        {FormatConvention::C99, 5000, FormatOutcome::Cut},
        {FormatConvention::C99, -1, FormatOutcome::Failed},
        {FormatConvention::C99, -2, FormatOutcome::Failed},
        {FormatConvention::Msvcrt, 0, FormatOutcome::Whole},
        {FormatConvention::Msvcrt, 4095, FormatOutcome::Whole},
        {FormatConvention::Msvcrt, -1, FormatOutcome::Cut},
        {FormatConvention::Msvcrt, -2, FormatOutcome::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outcome, ClassifyFormatResult(c.result, c.convention))
            << (c.convention == FormatConvention::C99 ? "C99 " : "msvcrt ") << c.result;
}

}  // namespace
