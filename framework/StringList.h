// How a list of texts becomes both STRINGTABLEs (in a resource script, one
// per language) and an enumeration of ids (in C++). A list is a macro taking
// X(name, id, japanese, english): every text has both forms side by side, so
// neither language can lose one.
#pragma once

// A text of a dialog template is a pair in parentheses: ("Japanese", "English").
#define ZUB_JAPANESE_TEXT(pair) ZUB_FIRST_OF_PAIR_ pair
#define ZUB_ENGLISH_TEXT(pair) ZUB_SECOND_OF_PAIR_ pair
#define ZUB_FIRST_OF_PAIR_(japanese, english) japanese
#define ZUB_SECOND_OF_PAIR_(japanese, english) english

#ifdef RC_INVOKED
#define ZUB_STRING_JAPANESE(name, id, japanese, english) id, japanese
#define ZUB_STRING_ENGLISH(name, id, japanese, english) id, english
#else
#define ZUB_STRING_ID(name, id, japanese, english) name = id,
namespace zub {
// One text of a list, as the compiler's execution character set gives it.
struct StringListEntry {
    unsigned id;
    const char* text;
};
}  // namespace zub
#endif
