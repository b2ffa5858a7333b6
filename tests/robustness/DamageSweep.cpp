#include "DamageSweep.h"

#include <string.h>

#include <map>
#include <sstream>

#include "native/ProgramRun.h"

namespace zubtest {

namespace {

const std::string kOpener = ZUB_NATIVE_OPENER;

// A fault when the opener hung or crashed on the file; the outcome otherwise.
Finding Open(const Bytes& file, OpenedDamage& opened) {
    ScratchDir here;
    WriteFileBytes(here / "s.exe", file);
    WriteFileBytes(here / "pw", Bytes(kSweepPhrase, kSweepPhrase + strlen(kSweepPhrase)));
    ChildOptions options;
    options.timeoutSeconds = 60;
    opened.run = RunChild({kOpener, "--password-file", here / "pw", here / "s.exe"}, options);
    for (const std::string& name : ListDir(here.Path()))
        if (name != "s.exe" && name != "pw")
            opened.left.push_back(name);
    if (opened.left.size() == 1)
        opened.restored = ReadFileBytes(here / opened.left[0]);
    if (opened.run.timedOut)
        return {Finding::Fault, "did not end in time"};
    if (opened.run.status >= 128)
        return {Finding::Fault,
                "ended by signal " + std::to_string(opened.run.status - 128) + "\n" + opened.run.err};
    return {Finding::Tallied, ""};
}

}  // namespace

void DamageSweep::Sweep(const std::vector<Damage>& cases) {
    std::map<std::string, int> tally;
    std::vector<std::string> apart, faults;
    for (const Damage& d : cases) {
        OpenedDamage opened;
        Finding f = Open(d.file, opened);
        if (f.kind != Finding::Fault)
            f = Judge(d, opened);
        if (f.kind == Finding::Fault) {
            faults.push_back(d.what + ": " + f.detail);
            continue;
        }
        ++tally[f.detail];
        if (f.kind == Finding::ListedApart)
            apart.push_back(d.what);
    }
    std::ostringstream report;
    report << cases.size() << " cases\n";
    for (auto& [what, count] : tally)
        report << "  " << count << "  " << what << "\n";
    for (const std::string& what : apart)
        report << "  listed apart: " << what << "\n";
    std::cout << report.str();
    std::string all;
    for (const std::string& f : faults)
        all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

}  // namespace zubtest
