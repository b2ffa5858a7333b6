// Every text the opener shows, each with its Japanese and its English form,
// in one place: the message texts, and the texts of the stub's two dialogs,
// whose Japanese forms the resource script takes from here. Japanese is the
// first language and holds the texts the stub has always shown; English is
// for users whose interface language is not Japanese. The sources are UTF-8;
// the compiler turns the literals into CP932 (English is plain ASCII).
#pragma once

// A text is a pair in parentheses: ("Japanese", "English").
#define ZUB_JA(pair) ZUB_FIRST_ pair
#define ZUB_EN(pair) ZUB_SECOND_ pair
#define ZUB_FIRST_(japanese, english) japanese
#define ZUB_SECOND_(japanese, english) english

// Texts of the dialog templates (the resource script uses the Japanese ones).
#define ZUB_DECRYPT_CAPTION ("暗号解除", "Decrypt")
#define ZUB_CANCEL_BUTTON ("キャンセル", "Cancel")
#define ZUB_BROWSE_BUTTON ("参照...", "Browse...")
#define ZUB_PHRASE_LABEL ("パスワード文", "Password phrase")
#define ZUB_SAVE_LABEL ("保存するファイル", "Save as")
#define ZUB_PROGRESS_CAPTION ("暗号解除中", "Decrypting")
#define ZUB_PROGRESS_TEXT ("暗号解除中...", "Decrypting...")

// The saved message, and the two questions that add a line to it.
#define ZUB_SAVED_JA "ファイル [%s] を保存しました。"
#define ZUB_SAVED_EN "The file [%s] has been saved."

// X(name, pair). The codes shown with InitFailed name the stage that failed
// (tens digit) and the step within it.
#define ZUB_STUB_TEXTS(X)                                                                                   \
    X(InitFailed, ("初期化に失敗しました : %d", "Initialization failed (code %d)."))                        \
    X(FileDamaged, ("ファイルが壊れています。", "The file is damaged."))                                    \
    X(SavePathTooLong, ("保存ファイル名が長すぎます。", "The name of the file to save is too long."))       \
    X(ReadFailed, ("ファイルの読みこみに失敗しました。", "The file could not be read."))                    \
    X(WrongPhrase, ("パスワード文が違います。", "The password phrase is wrong."))                           \
    X(CannotOpen, ("ファイルが開けません。\n%s", "The file cannot be opened.\n%s"))                         \
    X(WriteFailed, ("ファイルの書きこみに失敗しました。\n%s", "The file could not be written.\n%s"))        \
    X(PhraseTooShort, ("パスワード文が短すぎます。", "The password phrase is too short."))                  \
    X(PhraseWithoutCp932,                                                                                   \
      ("パスワード文にシフトJISで表せない文字が含まれています。",                                           \
       "The password phrase contains a character that has no Shift-JIS form; no sealed file can use "       \
       "such a phrase."))                                                                                   \
    X(NoSavePath, ("保存ファイル名を指定してください。", "Please enter the name of the file to save."))     \
    X(AskOverwrite, ("保存ファイルはすでに存在します。\n上書きしてよろしいですか?",                         \
                     "The file to save already exists.\nDo you want to replace it?"))                       \
    X(NeedsWindows7,                                                                                        \
      ("このファイルは強力な暗号化 (AES-256) で守られているため、開くには Windows 7 以降が必要です。",      \
       "This file is protected by strong encryption (AES-256) and needs Windows 7 or later to open."))      \
    X(SavedCaption, ("暗号解除成功", "Decrypted"))                                                          \
    X(Saved, (ZUB_SAVED_JA, ZUB_SAVED_EN))                                                                  \
    X(SavedAskRun, (ZUB_SAVED_JA "\nこのファイルを実行しますか?", ZUB_SAVED_EN "\nDo you want to run it?")) \
    X(SavedAskOpenWith, (ZUB_SAVED_JA "\nこのファイルを関連するアプリケーション\n[%s] から実行しますか?",   \
                         ZUB_SAVED_EN "\nDo you want to open it with the associated application\n[%s]?"))   \
    X(StartFailed, ("ファイル [%s] を保存しましたが、開けませんでした。\n保存先：\n%s",                     \
                    "The file [%s] has been saved, but it could not be opened.\nIt was saved as:\n%s"))     \
    X(DecryptCaption, ZUB_DECRYPT_CAPTION)                                                                  \
    X(CancelButton, ZUB_CANCEL_BUTTON)                                                                      \
    X(BrowseButton, ZUB_BROWSE_BUTTON)                                                                      \
    X(PhraseLabel, ZUB_PHRASE_LABEL)                                                                        \
    X(SaveLabel, ZUB_SAVE_LABEL)                                                                            \
    X(ProgressCaption, ZUB_PROGRESS_CAPTION)                                                                \
    X(ProgressText, ZUB_PROGRESS_TEXT)

#ifndef RC_INVOKED
namespace zub {

// The Japanese texts by name (kInitFailed, kWrongPhrase ...), as the native
// opener shows them.
#define ZUB_JAPANESE_TEXT(name, pair) const char k##name[] = ZUB_JA(pair);
ZUB_STUB_TEXTS(ZUB_JAPANESE_TEXT)
#undef ZUB_JAPANESE_TEXT

// Both forms by number, as the Windows stub chooses between them.
#define ZUB_TEXT_ID(name, pair) kText##name,
enum StubText { ZUB_STUB_TEXTS(ZUB_TEXT_ID) kNoText };
#undef ZUB_TEXT_ID

enum StubLanguage { kJapanese, kEnglish };

// The text in that language (CP932, which English keeps to ASCII); null for
// kNoText.
const char* StubTextIn(StubText text, StubLanguage language);

}  // namespace zub
#endif
