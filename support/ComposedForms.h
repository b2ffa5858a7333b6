// How every converter to code page 932 treats combining marks (the page's
// converter, web/src/cp932.js, says the same in JavaScript). A text is
// converted as typed. Only a sequence that holds a character without a form,
// a base character and the combining marks after it, is composed: macOS
// hands file names decomposed (デ as テ + U+3099), and code page 932 has
// such characters only composed. A character alone is never replaced by
// another, as Unicode's composition (NFC) would replace Å U+212B and the
// compatibility ideograph 神 U+FA19, each of which has bytes of its own:
// files keyed with them must keep opening.
#pragma once

#include <stddef.h>

namespace zub {

// What ComposeWhereNeeded returns when every character has a form.
const size_t kAllHaveForms = (size_t)-1;

// The text to convert, from `text` as typed: written to `out`, which holds
// `length` characters (a sequence is composed into no more room than it
// takes as typed), its length in `stored`. Returns
// kAllHaveForms, or the index in `text` of the first character without a
// form of the first sequence that cannot be stored, for the refusal to name
// as the user typed it. `characters` is what the platform knows:
//   bool HasForm(char32_t c) const         code page 932 has c
//   bool IsMark(char32_t c) const          c is a combining mark, part of the
//                                          character before it
//   size_t Compose(const char32_t* in, size_t count, char32_t* out) const
//       the canonical composition (NFC) of in[0..count) into out, which
//       holds count characters; 0 when it does not fit, or when the system
//       cannot compose: the sequence then stays as typed, and is refused.
template <class Characters>
size_t ComposeWhereNeeded(const char32_t* text, size_t length, const Characters& characters, char32_t* out,
                          size_t& stored);

namespace composed_forms {

// The sequence's composed form, if it has a form throughout and its base
// stays itself; its length in out, or 0.
template <class Characters>
size_t Composed(const char32_t* sequence, size_t count, const Characters& characters, char32_t* out) {
    char32_t base = 0;
    if (count < 2 || characters.IsMark(sequence[0]) || characters.Compose(sequence, 1, &base) != 1 ||
        base != sequence[0])
        return 0;
    size_t length = characters.Compose(sequence, count, out);
    for (size_t i = 0; i < length; ++i) {
        if (!characters.HasForm(out[i]))
            return 0;
    }
    return length;
}

}  // namespace composed_forms

template <class Characters>
size_t ComposeWhereNeeded(const char32_t* text, size_t length, const Characters& characters, char32_t* out,
                          size_t& stored) {
    stored = 0;
    for (size_t at = 0; at < length;) {
        size_t end = at + 1;
        while (end < length && characters.IsMark(text[end]))
            ++end;
        size_t missing = at;
        while (missing < end && characters.HasForm(text[missing]))
            ++missing;
        if (missing == end) {
            for (size_t i = at; i < end; ++i)
                out[stored++] = text[i];
        } else {
            size_t composed = composed_forms::Composed(text + at, end - at, characters, out + stored);
            if (composed == 0)
                return missing;
            stored += composed;
        }
        at = end;
    }
    return kAllHaveForms;
}

}  // namespace zub
