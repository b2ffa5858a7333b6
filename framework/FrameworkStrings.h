// The framework's own texts with their string-table ids. A program's resource
// script builds its STRINGTABLE from this list and its own; C++ takes the ids
// from the same list, so texts and ids cannot drift apart.
#pragma once

#include "framework/StringList.h"

// X(name, id, text)
#define ZUB_FRAMEWORK_STRINGS(X)                                                   \
    X(AFX_IDP_PARSE_STRING_SIZE, 61716, "%1 文字以内で入力してください。")         \
    X(AFX_IDS_NO_HELP_FILE, 61717, "ヘルプファイルはインストールされていません。") \
    X(AFX_IDP_INTERNAL_FAILURE, 61718, "予期しないエラーのため処理を中止しました。")

#ifndef RC_INVOKED
namespace zub {
enum FrameworkStringId : unsigned { ZUB_FRAMEWORK_STRINGS(ZUB_STRING_ID) };
}
#endif
