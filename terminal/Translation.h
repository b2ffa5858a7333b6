// The native programs speak the user's language through GNU gettext: the
// sources hold the English texts, po/<language>.po the translations, and the
// locale (LANG, LC_ALL, LC_MESSAGES, LANGUAGE) picks one. The Windows
// programs keep their own Japanese texts and are not touched by this.
#pragma once

#include <libintl.h>

#include <string>

// A text to translate where it is shown, and one marked for the catalogue
// where it is only defined (a table), translated later with _().
#define _(text) gettext(text)
#define N_(text) text

namespace zub {

// Takes the language from the environment and finds the catalogue: in the
// build folder beside the program (bin/locale), or where it is installed
// (share/locale beside bin/). Texts always come out in UTF-8, the encoding
// of everything else the programs print.
void StartTranslation();

// printf into a string, for translated formats: a translation may place
// the values elsewhere in its sentence, but keeps their order.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zub
