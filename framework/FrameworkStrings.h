// The framework's own texts with their string-table ids, in Japanese and in
// English. A program's resource script builds its STRINGTABLEs from this list
// and its own; C++ takes the ids from the same list, so texts and ids cannot
// drift apart.
#pragma once

#include "framework/StringList.h"

// X(name, id, japanese, english)
#define ZUB_FRAMEWORK_STRINGS(X)                                                                           \
    X(AFX_IDP_PARSE_STRING_SIZE, 61716, "%1 文字以内で入力してください。", "Enter at most %1 characters.") \
    X(AFX_IDS_NO_HELP_FILE, 61717, "ヘルプファイルはインストールされていません。",                         \
      "No help file is installed.")                                                                        \
    X(AFX_IDP_INTERNAL_FAILURE, 61718, "予期しないエラーのため処理を中止しました。",                       \
      "An unexpected error stopped the run.")                                                              \
    X(AFX_IDP_INVALID_TEXT, 61719, "Unicode として正しくない文字が含まれているため、読み取れません。",     \
      "The text holds a character that is not valid Unicode (an unpaired surrogate), so it cannot be "     \
      "read.")

#ifndef RC_INVOKED
namespace zub {
enum FrameworkStringId : unsigned { ZUB_FRAMEWORK_STRINGS(ZUB_STRING_ID) };
}
#endif
