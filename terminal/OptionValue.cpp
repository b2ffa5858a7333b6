/*
 * Recognises one named option at argv[i] and takes its value, either after "=" or from the next
 * argument.
 */
#include "OptionValue.h"

#include <string.h>

namespace zub {

bool TakeOptionValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
                     bool& matched, std::string& error) {
    size_t n = strlen(name);
    const char* arg = argv[i];
    // A longer name sharing the prefix, such as --outfile for --out, is not a match.
    if (strncmp(arg, name, n) != 0 || (arg[n] != 0 && arg[n] != '='))
        return true;
    matched = true;
    if (arg[n] == '=')
        value = arg + n + 1;
    else if (i + 1 < argc)
        value = argv[++i];
    else
        value.clear();
    if (value.empty()) {
        error = std::string(name) + " needs a value";
        return false;
    }
    return true;
}

}  // namespace zub
