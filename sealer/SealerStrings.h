// Every text the sealer shows, with its string-table id. The resource script
// builds its STRINGTABLE from this list and C++ takes the ids from it, so the
// table and the code cannot drift apart. Texts are UTF-8 here and Shift-JIS
// (code page 932) in the programs.
#pragma once

#include "framework/StringList.h"

// X(name, id, text)
#define ZUB_SEALER_STRINGS(X)                                                                              \
    X(IDS_ABOUTBOX, 101, "zub のﾊﾞｰｼﾞｮﾝ情報(&A)...")                                                       \
    X(IDS_FILE_NOT_FOUND, 103, "指定されたファイル\n%1\nが見つかりません。")                               \
    X(IDS_OUT_OF_MEMORY, 105, "メモリが足りません。")                                                      \
    X(IDS_CONFIRM_OVERWRITE, 106, "作成するファイル\n%1\nは既に存在します。上書きしてよろしいですか？")    \
    X(IDS_PASSWORD_TOO_SHORT, 107, "パスワードが短すぎます。\n%d文字(日本語%d文字)以上入力してください。") \
    X(IDS_CANNOT_READ_FILE, 108, "ファイル\n%s\nを読みこめません。")                                       \
    X(IDS_NO_INPUT_FILE, 109, "暗号化するファイルを指定してください。")                                    \
    X(IDS_RESOURCE_ERROR, 110, "内部リソースエラーです。\n%x, %x, %x, %x")                                 \
    X(IDS_SEALED, 111, "暗号ファイル\n%1\nを作成しました。")                                               \
    X(IDS_PASSWORD_TOO_LONG, 112, "パスワードが長すぎます。\n%d文字(日本語%d文字)までです。")              \
    X(IDS_HINT_TOO_LONG, 113, "ヒントが長すぎます。\n%d文字(日本語%d文字)までです。")                      \
    X(IDS_HINT_PREFIX, 114, "パスワード文のヒント：\r\n")                                                  \
    X(IDS_ARGUMENT_TOO_LONG, 150,                                                                          \
      "コマンドラインの%d番目の引数が長すぎるため無視しました。\n%d文字(日本語%d文字)までです。")          \
    X(IDS_OUTPUT_NAME_TOO_LONG, 151, "ファイル名\n%1\nが長すぎるため、暗号ファイルの名前を作れません。")   \
    X(IDS_FILE_TOO_LARGE, 152,                                                                             \
      "ファイル\n%s\nは大きすぎるため暗号化できません。\n2GB未満のファイルを指定してください。")           \
    X(IDS_STRONG_UNAVAILABLE, 153, "強力な暗号化 (AES-256) には Windows 7 以降が必要です。")               \
    X(IDS_STRONG_FAILED, 154, "暗号化に失敗しました。")                                                    \
    /* English: "The command-line argument [%1] is not recognized." */                                     \
    X(IDS_ARGUMENT_NOT_RECOGNIZED, 155, "コマンドラインの引数 [%1] は使えません。")                        \
    /* English: "The read-me\n%1\nwas not found.\nREADME-ja.txt and README-en.txt come                     \
       with zubseal.exe in its zip file: put them in the same folder as zubseal.exe." */                   \
    X(IDS_README_MISSING, 156,                                                                             \
      "説明書\n%1\nが見つかりません。\n"                                                       \
      "説明書の README-ja.txt と README-en.txt は zubseal.exe と同じ zip ファイルに"         \
      "入っています。zubseal.exe と同じフォルダーに置いてください。")

// The items of the after-decryption choice, in the order of their index.
#define ZUB_ACTION_STRINGS(X)                                                     \
    X(IDS_ACTION_MESSAGE_ONLY, 140, "解読成功メッセージのみ")                     \
    X(IDS_ACTION_ASK_BEFORE_RUN, 141, "解読成功後、ファイルを実行するか確認する") \
    X(IDS_ACTION_RUN_AT_ONCE, 142, "解読成功後、確認せずにファイルをすぐ実行")

#ifndef RC_INVOKED
namespace zub {
enum SealerStringId : unsigned { ZUB_SEALER_STRINGS(ZUB_STRING_ID) ZUB_ACTION_STRINGS(ZUB_STRING_ID) };
}
#endif
