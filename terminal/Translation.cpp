#include "Translation.h"

#include <limits.h>
#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace zub {

namespace {

const char kDomain[] = "zub";

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string program(path, (size_t)n);
    return program.substr(0, program.rfind('/'));
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void StartTranslation() {
    // Only the language and the character classes: collation and number
    // formats stay as in the C locale, so sorting and figures never change
    // with the user's settings.
    setlocale(LC_MESSAGES, "");
    setlocale(LC_CTYPE, "");
    std::string folder = ProgramFolder();
    std::string beside = folder + "/locale";
    std::string installed = folder + "/../share/locale";
    bindtextdomain(kDomain, (IsFolder(beside) ? beside : installed).c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0)
        vsnprintf(&text[0], (size_t)n + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace zub
