// Every text the opener shows, in one place. The sources are UTF-8; the
// compiler turns the literals into CP932, the bytes MessageBoxA expects.
#pragma once

namespace zub {

// Start-up and decryption run. The codes shown with kInitFailed name the
// stage that failed (tens digit) and the step within it.
const char kInitFailed[] = "初期化に失敗しました : %d";
const char kFileDamaged[] = "ファイルが壊れています。";
const char kSavePathTooLong[] = "保存ファイル名が長すぎます。";
const char kReadFailed[] = "ファイルの読みこみに失敗しました。";
const char kWrongPhrase[] = "パスワード文が違います。";
const char kCannotOpen[] = "ファイルが開けません。\n%s";
const char kWriteFailed[] = "ファイルの書きこみに失敗しました。\n%s";

// Decryption dialog.
const char kPhraseTooShort[] = "パスワード文が短すぎます。";
const char kNoSavePath[] = "保存ファイル名を指定してください。";
const char kAskOverwrite[] = "保存ファイルはすでに存在します。\n上書きしてよろしいですか?";

// After decryption. The questions are the saved message with their own
// line appended.
#define ZUB_SAVED_TEXT "ファイル [%s] を保存しました。"
const char kSavedCaption[] = "暗号解除成功";
const char kSaved[] = ZUB_SAVED_TEXT;
const char kSavedAskRun[] = ZUB_SAVED_TEXT "\nこのファイルを実行しますか?";
const char kSavedAskOpenWith[] =
    ZUB_SAVED_TEXT "\nこのファイルを関連するアプリケーション\n[%s] から実行しますか?";
#undef ZUB_SAVED_TEXT

}  // namespace zub
