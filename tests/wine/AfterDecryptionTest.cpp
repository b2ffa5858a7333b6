// After a successful run the stub reports the file, asks whether to run or
// open it, or runs or opens it at once, as the trailer's flags say. The
// names carry double-byte characters whose second byte is 0x5C (表, ソ):
// the message must show them whole. A program run or a document opened
// shows itself through the marker file zubmarker.exe writes; the session
// registers it as the handler of ".zubdoc" documents, and ".zubnone" has
// no handler. The open-with question names the handler as the shell does,
// by the description in its version information.
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "StubScenario.h"

namespace zubtest {
namespace {

const char kPhrase[] = "correct horse";
const char kHandler[] = u8"ズブ表示マーカー";

std::string AskRunText(const std::string& name) {
    return Saved(name) + u8"\nこのファイルを実行しますか?";
}

std::string AskOpenWithText(const std::string& name, const std::string& app) {
    return Saved(name) + u8"\nこのファイルを関連するアプリケーション\n[" + app + u8"] から実行しますか?";
}

enum Content { kDocument, kProgram };

struct AfterCase {
    const char* label;
    uint16_t flags;
    const char* name;  // UTF-8
    Content content;
    std::string message;  // empty: no message at all; {path}: the restored file's
    const char* buttons;
    int answer;
    const char* marker;  // file the started program writes; null: nothing runs
};

const AfterCase kCases[] = {
    {"Flags0Document", 0, u8"予定表.doc", kDocument, Saved(u8"予定表.doc"), "1", 1, nullptr},
    {"Flags0Program", 0, u8"表示.exe", kProgram, Saved(u8"表示.exe"), "1", 1, nullptr},
    // Asking without running is no behaviour of its own: only the report.
    {"Flags2Program", 2, u8"ソース.exe", kProgram, Saved(u8"ソース.exe"), "1", 1, nullptr},
    {"Flags3ProgramYes", 3, u8"表示.exe", kProgram, AskRunText(u8"表示.exe"), "6,7", 6, u8"表示.exe.ran"},
    {"Flags3ProgramNo", 3, u8"表示.EXE", kProgram, AskRunText(u8"表示.EXE"), "6,7", 7, nullptr},
    {"Flags1Program", 1, u8"表示.Exe", kProgram, "", "", 0, u8"表示.Exe.ran"},
    {"Flags3AssociatedYes", 3, u8"予定表.zubdoc", kDocument, AskOpenWithText(u8"予定表.zubdoc", kHandler),
     "6,7", 6, u8"予定表.zubdoc.opened"},
    {"Flags3AssociatedNo", 3, u8"予定表.zubdoc", kDocument, AskOpenWithText(u8"予定表.zubdoc", kHandler),
     "6,7", 7, nullptr},
    {"Flags1Associated", 1, u8"ソース.zubdoc", kDocument, "", "", 0, u8"ソース.zubdoc.opened"},
    {"Flags3Unassociated", 3, u8"表.zubnone", kDocument, Saved(u8"表.zubnone"), "1", 1, nullptr},
    {"Flags1Unassociated", 1, u8"表.zubnone", kDocument, Saved(u8"表.zubnone"), "1", 1, nullptr},
    {"Flags1NoExtension", 1, u8"readme", kDocument, Saved(u8"readme"), "1", 1, nullptr},
    // A start that fails says where the file was saved: no program is in it.
    {"Flags1StartFails", 1, u8"壊れた表.exe", kDocument,
     u8"ファイル [壊れた表.exe] を保存しましたが、開けませんでした。\n保存先：\n{path}", "1", 1, nullptr},
};

class AfterDecryption : public StubScenario, public ::testing::WithParamInterface<AfterCase> {};

TEST_P(AfterDecryption, ActsAsTheFlagsSay) {
    const AfterCase& c = GetParam();
    Bytes content = c.content == kProgram ? MarkerProgram() : PatternBytes(3000);
    Launch(WriteSealed(content, Recipe(kPhrase, c.name, c.flags)));
    ExpectDialog();
    Submit(kPhrase);
    if (!c.message.empty()) {
        MessageBoxSeen box = ExpectBox("after");
        std::string message = c.message;
        if (size_t at = message.find("{path}"); at != std::string::npos)
            message.replace(at, 6, WinPath(c.name));
        EXPECT_EQ(box.text, message);
        EXPECT_EQ(box.caption, kSavedCaption);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.owner, "-");
        Answer(c.answer);
    }
    // Without a message the stub ends on its own: a message box would hold it.
    ExpectStubEnds();
    EXPECT_TRUE(ReadFileBytes(WorkPath(c.name)) == content);
    if (c.marker) {
        ASSERT_TRUE(WaitForFile(WorkPath(c.marker), std::chrono::seconds(30))) << "nothing was started";
        if (c.content == kDocument) {
            Bytes line = ReadFileBytes(WorkPath(c.marker));
            EXPECT_NE(std::string(line.begin(), line.end()).find(WinPath(c.name)), std::string::npos);
        }
    } else {
        std::vector<std::string> expected = {c.name, "sealed.exe"};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(WorkFiles(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, AfterDecryption, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AfterCase>& info) { return info.param.label; });

}  // namespace
}  // namespace zubtest
