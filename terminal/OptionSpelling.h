// Long options are taken by their full names only. getopt_long would take
// any unambiguous prefix: "--password PHRASE" would become --password-file
// with the phrase as a file name, and the phrase would end up on standard
// error and in logs. A name the table lacks is answered with the options it
// was probably meant to be, and never with the value typed after it.
#pragma once

#include <getopt.h>

#include <string>

namespace zub {

// The table's entry named exactly `name` (no dashes, no value), or null.
const option* FindLongOption(const std::string& name, const option* longOptions);

// The table's options that `name` (a long option's name without its dashes
// and value) was probably meant to be: those it begins, those within two
// edits of it, in any letter case, and those other tools call so (age's and gpg's --output and
// --passphrase-file, openssl's -passin), within one edit. Empty when there
// is none, else as
// the help shows them, e.g. "-o/--out" or "--test or -y/--yes".
std::string SuggestOptions(const std::string& name, const option* longOptions);

// Whether `arg` is an option this command line refuses by its spelling
// before getopt_long sees it: "--NAME" (with or without "=VALUE") whose NAME
// is not in the table, or "-NAME" whose NAME is another tool's spelling of
// one of its options ("-passin", "-out"), which getopt_long would take
// letter by letter. `error` then names the option up to any "=", never its
// value, with the suggestions.
bool RefusedBySpelling(const char* arg, const option* longOptions, std::string& error);

}  // namespace zub
