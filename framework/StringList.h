// How a list of texts becomes both a STRINGTABLE (in a resource script) and
// an enumeration of ids (in C++). A list is a macro taking X(name, id, text).
#pragma once

#ifdef RC_INVOKED
#define ZUB_STRING_ENTRY(name, id, text) id, text
#else
#define ZUB_STRING_ID(name, id, text) name = id,
#define ZUB_STRING_TEXT(name, id, text) {id, text},
namespace zub {
// One text of a list, as the compiler's execution character set gives it.
struct StringListEntry {
    unsigned id;
    const char* text;
};
}  // namespace zub
#endif
