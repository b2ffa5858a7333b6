// Every text the sealer shows, with its string-table id, in Japanese and in
// English. The resource script builds its STRINGTABLEs from this list and C++
// takes the ids from it, so the tables and the code cannot drift apart. Texts
// are UTF-8 here; the program loads them in UTF-16.
#pragma once

#include "framework/StringList.h"

// X(name, id, japanese, english)
#define ZUB_SEALER_STRINGS(X)                                                                                                   \
    X(IDS_ABOUTBOX, 101, "zub のﾊﾞｰｼﾞｮﾝ情報(&A)...", "&About zub...")                                                           \
    X(IDS_FILE_NOT_FOUND, 103, "指定されたファイル\n%1\nが見つかりません。", "The file\n%1\nwas not found.")                    \
    X(IDS_OUT_OF_MEMORY, 105, "メモリが足りません。", "Not enough memory.")                                                     \
    X(IDS_CONFIRM_OVERWRITE, 106, "作成するファイル\n%1\nは既に存在します。上書きしてよろしいですか？",                         \
      "The file\n%1\nalready exists. Do you want to replace it?")                                                               \
    X(IDS_PASSWORD_TOO_SHORT, 107, "パスワードが短すぎます。\n%d文字(日本語%d文字)以上入力してください。",                      \
      "The password phrase is too short.\nEnter at least %d characters (%d Japanese characters).")                              \
    X(IDS_CANNOT_READ_FILE, 108, "ファイル\n%s\nを読みこめません。", "The file\n%s\ncannot be read.")                           \
    X(IDS_NO_INPUT_FILE, 109, "暗号化するファイルを指定してください。", "Choose the file to encrypt.")                          \
    X(IDS_RESOURCE_ERROR, 110, "内部リソースエラーです。\n%x, %x, %x, %x",                                                      \
      "Internal resource error.\n%x, %x, %x, %x")                                                                               \
    X(IDS_SEALED, 111, "暗号ファイル\n%1\nを作成しました。", "The encrypted file\n%1\nhas been created.")                       \
    X(IDS_PASSWORD_TOO_LONG, 112, "パスワードが長すぎます。\n%d文字(日本語%d文字)までです。",                                   \
      "The password phrase is too long.\nEnter at most %d characters (%d Japanese characters).")                                \
    X(IDS_HINT_TOO_LONG, 113, "ヒントが長すぎます。\n%d文字(日本語%d文字)までです。",                                           \
      "The hint is too long.\nEnter at most %d characters (%d Japanese characters).")                                           \
    /* Stored in every sealed file as its hint's first line: Japanese in both. */                                               \
    X(IDS_HINT_PREFIX, 114, "パスワード文のヒント：\r\n", "パスワード文のヒント：\r\n")                                         \
    X(IDS_ARGUMENT_TOO_LONG, 150,                                                                                               \
      "コマンドラインの%d番目の引数が長すぎるため無視しました。\n%d文字(日本語%d文字)までです。",                               \
      "Command-line argument %d is too long and was ignored.\nIt may hold at most %d characters (%d "                           \
      "Japanese characters).")                                                                                                  \
    X(IDS_OUTPUT_NAME_TOO_LONG, 151, "ファイル名\n%1\nが長すぎるため、暗号ファイルの名前を作れません。",                        \
      "The file name\n%1\nis too long to name an encrypted file after it.")                                                     \
    X(IDS_FILE_TOO_LARGE, 152,                                                                                                  \
      "ファイル\n%s\nは大きすぎるため暗号化できません。\n2GB未満のファイルを指定してください。",                                \
      "The file\n%s\nis too large to encrypt.\nChoose a file smaller than 2 GB.")                                               \
    X(IDS_STRONG_UNAVAILABLE, 153, "強力な暗号化 (AES-256) には Windows 7 以降が必要です。",                                    \
      "Strong encryption (AES-256) needs Windows 7 or later.")                                                                  \
    X(IDS_STRONG_FAILED, 154, "暗号化に失敗しました。", "Encryption failed.")                                                   \
    X(IDS_ARGUMENT_NOT_RECOGNIZED, 155, "コマンドラインの引数 [%1] は使えません。",                                             \
      "The command-line argument [%1] is not recognized.")                                                                      \
    X(IDS_README_MISSING, 156,                                                                                                  \
      "説明書\n%1\nが見つかりません。\n説明書の README-ja.txt と README-en.txt は zubseal.exe と同じ zip " \
      "ファイルに入っています。zubseal.exe と同じフォルダーに置いてください。",                                                 \
      "The read-me\n%1\nwas not found.\nREADME-ja.txt and README-en.txt come with zubseal.exe in its zip "                      \
      "file: put them in the same folder as zubseal.exe.")                                                                      \
    X(IDS_NAME_WITHOUT_CP932, 170,                                                                                              \
      "ファイル名「%1」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。",                        \
      "The file name \"%1\" contains a character without a Shift-JIS form, so a sealed file cannot keep "                       \
      "it.")                                                                                                                    \
    X(IDS_HINT_WITHOUT_CP932, 171,                                                                                              \
      "ヒント「%1」には、シフトJISで表せない文字が含まれているため、暗号ファイルに記録できません。",                            \
      "The hint \"%1\" contains a character without a Shift-JIS form, so a sealed file cannot keep it.")                        \
    X(IDS_PHRASE_WITHOUT_CP932, 172, "パスワード文に、シフトJISで表せない文字が含まれています。",                               \
      "The password phrase contains a character without a Shift-JIS form, so no sealed file can use it.")

// The items of the after-decryption choice, in the order of their index.
#define ZUB_ACTION_STRINGS(X)                                                               \
    X(IDS_ACTION_MESSAGE_ONLY, 140, "解読成功メッセージのみ", "Only report the saved file") \
    X(IDS_ACTION_ASK_BEFORE_RUN, 141, "解読成功後、ファイルを実行するか確認する",           \
      "After decryption, ask whether to run the file")                                      \
    X(IDS_ACTION_RUN_AT_ONCE, 142, "解読成功後、確認せずにファイルをすぐ実行",              \
      "After decryption, run the file at once without asking")

// Texts of the dialog templates (resources/SealerDialogs.rci). Each is one
// literal: the resource compiler is not trusted to join adjacent ones.
// clang-format off
#define ZUB_ENCRYPT_CAPTION ("暗号化 - zub", "Encrypt - zub")
#define ZUB_PHRASE_LABEL ("パスワード文", "Password phrase")
#define ZUB_STRONG_CHECK ("強力な暗号化 (AES-256)", "Strong encryption (AES-256)")
#define ZUB_FORMAT_NOTE \
    ("オン: 中身を秘密にし、改変を検出します (Windows 7 以降)。オフ: XP/Vista 向けの旧形式で、一見して読めなくするだけです。", \
     "On: the content stays secret and any change is detected (Windows 7 or later). Off: the old format for XP/Vista, which only keeps it from being read at a glance.")
#define ZUB_CANCEL_BUTTON ("キャンセル", "Cancel")
#define ZUB_BROWSE_BUTTON ("参照(&B)...", "&Browse...")
#define ZUB_HELP_BUTTON ("ヘルプ(&H)", "&Help")
#define ZUB_FILE_LABEL ("暗号化するファイル", "File to encrypt")
#define ZUB_ACTION_LABEL ("暗号解読成功後の動作", "After decryption")
#define ZUB_HINT_LABEL ("パスワード文のヒント", "Password hint")
#define ZUB_HINT_PREFIX_CHECK ("ヒントの前に「パスワードのヒント：」の一文を表示", "Begin with a heading line (in Japanese)")
#define ZUB_HINT_NOTE \
    ("※ヒントは必要な場合のみ入力してください。\n   入力しない場合、解読時にはヒント欄そのものが表示されません。", \
     "Enter a hint only when it is needed.\nWithout one, the decrypting program shows no hint box at all.")
#define ZUB_ABOUT_CAPTION ("zubのﾊﾞｰｼﾞｮﾝ情報", "About zub")
#define ZUB_ABOUT_LINE ("パスワード文で守られた自己解読ファイルを作ります。", "Makes self-decrypting files locked by a phrase.")
#define ZUB_PROGRESS_TEXT ("暗号化中...", "Encrypting...")
// clang-format on

#ifndef RC_INVOKED
namespace zub {
enum SealerStringId : unsigned { ZUB_SEALER_STRINGS(ZUB_STRING_ID) ZUB_ACTION_STRINGS(ZUB_STRING_ID) };
}
#endif
