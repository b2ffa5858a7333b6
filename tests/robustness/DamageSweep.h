// The harness of the sweeps that damage a sealed file in many ways and give
// each case to the native opener: every case in a scratch folder of its own,
// a tally of what the cases came to, and every fault listed. Each format
// judges what its opener did with a case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SealedFixture.h"

namespace zubtest {

// The phrase every swept file is sealed with, and the one the opener is given.
inline constexpr char kSweepPhrase[] = "correct horse";

// What a case changed, where a format cannot see or does not cover a change.
enum class Touched { Other, PayloadOnly, PayloadLengthZero, ProgramPartOnly };

struct Damage {
    std::string what;
    Bytes file;
    Touched touched = Touched::Other;
};

// What the opener did with a damaged file. It ended by itself and in time:
// anything else is a fault before a format judges.
struct OpenedDamage {
    ChildOutcome run;
    std::vector<std::string> left;  // the files beside the sealed one afterwards
    Bytes restored;                 // the only one of them, when there is one
};

// A line of the tally; a blind spot is also listed apart with its case.
struct Finding {
    enum Kind { Tallied, ListedApart, Fault } kind;
    std::string detail;
};

class DamageSweep : public ::testing::Test {
protected:
    // Opens every case, prints the tally, and expects no fault.
    void Sweep(const std::vector<Damage>& cases);
    virtual Finding Judge(const Damage& damage, const OpenedDamage& opened) = 0;
};

}  // namespace zubtest
