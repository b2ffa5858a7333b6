#include <string.h>

#include "framework/Afx.h"

namespace zub {

void AfxFormatStringText(MString& out, const char* pattern, const char* argument) {
    MString result;
    const char* p = pattern;
    for (const char* mark = strstr(p, "%1"); mark; mark = strstr(p, "%1")) {
        result.Append(p, (int)(mark - p));
        result.Append(argument ? argument : "");
        p = mark + 2;
    }
    result.Append(p);
    out.Assign(result.GetText());
}

void AfxFormatString1(MString& out, UINT textId, const char* argument) {
    MString pattern;
    AfxLoadString(textId, pattern);
    AfxFormatStringText(out, pattern.GetText(), argument);
}

}  // namespace zub
