// The built Windows stub, read as the loader reads it: it must fit its
// budget, import only system DLLs, and carry exactly the two dialog
// templates its dialogs are made from. Texts compare as UTF-8 (u8 literals).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "PeImage.h"

namespace zubtest {
namespace {

// Window and control styles, as the resource compiler writes them.
const uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
               WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_SYSMENU = 0x00080000,
               WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000, DS_MODALFRAME = 0x80, DS_SETFONT = 0x40,
               ES_MULTILINE = 0x4, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800,
               ES_WANTRETURN = 0x1000, BS_DEFPUSHBUTTON = 0x1, SS_CENTER = 0x1, SS_CENTERIMAGE = 0x200;
const uint32_t kChild = WS_CHILD | WS_VISIBLE;
const uint32_t RT_DIALOG = 5, RT_MANIFEST = 24;
const uint32_t kJapanese = 0x411, kNeutral = 0;
const uint16_t kNoId = 0xFFFF;

std::vector<uint8_t> StubBytes() {
    std::ifstream in(ZUB_STUB_PATH, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StubImage : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = StubBytes();
        ASSERT_FALSE(bytes.empty()) << "no stub at " << ZUB_STUB_PATH
                                    << " (build the Windows programs first)";
        std::string error;
        ASSERT_TRUE(ReadPeImage(bytes, image, error)) << error;
    }

    DialogTemplate Dialog(uint32_t id) {
        DialogTemplate dialog;
        for (const PeResource& r : image.resources) {
            if (r.type == RT_DIALOG && r.name == id) {
                std::string error;
                EXPECT_TRUE(ParseDialogTemplate(r.data, dialog, error)) << error;
            }
        }
        return dialog;
    }

    std::vector<uint8_t> bytes;
    PeImage image;
};

// Every sealed file carries the whole stub; the format was laid out for one
// of at most 30720 bytes.
TEST_F(StubImage, FitsItsBudget) {
    EXPECT_LE(bytes.size(), 30720u);
    RecordProperty("stub_bytes", (int)bytes.size());
}

// Our own, tighter aim: every byte of the stub is paid in every sealed file,
// so growth past 20 KiB should be a decision, not an accident.
TEST_F(StubImage, StaysWithinTwentyKibibytes) {
    EXPECT_LE(bytes.size(), 20480u);
}

// Only DLLs Windows takes from its own folder whatever lies beside a sealed
// file: the known DLLs, and the common controls, which the manifest takes
// from the side-by-side store.
TEST_F(StubImage, IsA32BitGuiProgramUsingOnlySystemDlls) {
    EXPECT_EQ(image.machine, 0x14C);  // i386
    EXPECT_EQ(image.subsystem, 2);    // Windows GUI
    const std::set<std::string> allowed = {"kernel32.dll", "user32.dll",   "gdi32.dll",
                                           "comdlg32.dll", "comctl32.dll", "shell32.dll",
                                           "shlwapi.dll",  "ole32.dll",    "msvcrt.dll"};
    for (const std::string& dll : image.importedDlls)
        EXPECT_TRUE(allowed.count(dll)) << "imports " << dll;
}

// A checksum tells builds apart for no use: Windows checks it only for
// drivers and system DLLs.
TEST_F(StubImage, HasNoChecksum) {
    uint32_t pe = bytes[60] | bytes[61] << 8 | bytes[62] << 16 | (uint32_t)bytes[63] << 24;
    ASSERT_LT(pe + 92, bytes.size());
    EXPECT_EQ(0u, bytes[pe + 88] | bytes[pe + 89] | bytes[pe + 90] | bytes[pe + 91]);
}

TEST_F(StubImage, CarriesOnlyItsManifestAndTheTwoDialogTemplates) {
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> found;
    for (const PeResource& r : image.resources)
        found.insert({r.type, r.name, r.language});
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> expected = {
        {RT_MANIFEST, 1, kNeutral}, {RT_DIALOG, 101, kJapanese}, {RT_DIALOG, 102, kJapanese}};
    EXPECT_EQ(found, expected);
}

struct ExpectedItem {
    uint16_t id;
    const char* className;
    const char* text;
    int x, y, cx, cy;
    uint32_t style;
};

void ExpectItems(const DialogTemplate& dialog, const std::vector<ExpectedItem>& expected) {
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const DialogItem& got = dialog.items[i];
        const ExpectedItem& want = expected[i];
        SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(want.id));
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(got.style, want.style) << std::hex << got.style << " " << want.style;
        EXPECT_EQ(got.exStyle, 0u);
    }
}

TEST_F(StubImage, DecryptionDialogTemplate) {
    DialogTemplate d = Dialog(101);
    EXPECT_EQ(d.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(d.exStyle, 0u);
    EXPECT_EQ(d.cx, 259);
    EXPECT_EQ(d.cy, 107);
    EXPECT_EQ(d.menu, "");
    EXPECT_EQ(d.className, "");
    EXPECT_EQ(d.caption, u8"暗号解除");
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.font, u8"ＭＳ Ｐゴシック");
    ExpectItems(
        d, {
               {1000, "EDIT", "", 7, 19, 192, 50,
                kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
               {1, "BUTTON", "OK", 203, 7, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
               {2, "BUTTON", u8"キャンセル", 203, 24, 50, 14, kChild | WS_TABSTOP},
               {1001, "EDIT", "", 7, 85, 246, 15, kChild | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
               {1002, "BUTTON", u8"参照...", 203, 68, 50, 14, kChild | WS_TABSTOP},
               {kNoId, "STATIC", u8"パスワード文", 7, 7, 103, 10, kChild | WS_GROUP},
               {kNoId, "STATIC", u8"保存するファイル", 7, 74, 98, 9, kChild | WS_GROUP},
               // One unit below the template's bottom edge: seen only when a hint
               // enlarges the dialog.
               {1003, "EDIT", "", 7, 108, 246, 87,
                kChild | ES_MULTILINE | ES_READONLY | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
           });
}

TEST_F(StubImage, ProgressWindowTemplate) {
    DialogTemplate d = Dialog(102);
    EXPECT_EQ(d.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.cx, 107);
    EXPECT_EQ(d.cy, 32);
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.font, u8"ＭＳ Ｐゴシック");
    ExpectItems(d, {{kNoId, "STATIC", u8"暗号解除中...", 7, 7, 93, 15,
                     kChild | SS_CENTER | SS_CENTERIMAGE | WS_GROUP}});
}

}  // namespace
}  // namespace zubtest
