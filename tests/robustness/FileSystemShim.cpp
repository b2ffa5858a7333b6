// Preloaded into the native programs by the robustness tests (LD_PRELOAD), it
// plays two parts a test cannot otherwise arrange on demand:
//  - ZUBTEST_REFUSE_TMPFILE=1: a file system that refuses unnamed files, as
//    FAT does: every open with O_TMPFILE fails with EOPNOTSUPP;
//  - ZUBTEST_SWAP_FOR_LINK_TO=PATH: someone who, right after a program
//    created its named temporary file, swaps that name for a symbolic link to
//    PATH;
//  - ZUBTEST_SWAP_BEFORE_RENAME=PATH: someone who may write the folder and,
//    between a program's naming its finished file (.zub-XXXXXX) and its
//    renaming that name over the target, renames the file PATH over it.
// ZUBTEST_LOG=FILE gets one line per part played, so a test knows the run went
// the way it meant.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

template <class Function>
Function Next(const char* name) {
    return (Function)dlsym(RTLD_NEXT, name);
}

void Log(const char* what, const char* path) {
    const char* log = getenv("ZUBTEST_LOG");
    if (!log)
        return;
    if (FILE* f = fopen(log, "a")) {
        fprintf(f, "%s %s\n", what, path);
        fclose(f);
    }
}

bool Refused(const char* path, int flags) {
    if ((flags & O_TMPFILE) != O_TMPFILE || !getenv("ZUBTEST_REFUSE_TMPFILE"))
        return false;
    Log("refused O_TMPFILE in", path);
    errno = EOPNOTSUPP;
    return true;
}

mode_t ModeArgument(int flags, va_list arguments) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int) : 0;
}

int Swapped(int fd, char* name) {
    const char* victim = getenv("ZUBTEST_SWAP_FOR_LINK_TO");
    if (fd >= 0 && victim && unlink(name) == 0 && symlink(victim, name) == 0)
        Log("swapped for a link", name);
    return fd;
}

bool IsHiddenName(const char* path) {
    const char* slash = strrchr(path, '/');
    return strncmp(slash ? slash + 1 : path, ".zub-", 5) == 0;
}

void SwapBeforeRename(const char* from) {
    const char* theirs = getenv("ZUBTEST_SWAP_BEFORE_RENAME");
    if (theirs && IsHiddenName(from) && Next<int (*)(const char*, const char*)>("rename")(theirs, from) == 0)
        Log("swapped before the rename", from);
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    SwapBeforeRename(from);
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Refused(path, flags))
        return -1;
    return Next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Refused(path, flags))
        return -1;
    return Next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (Refused(path, flags))
        return -1;
    return Next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int mkostemp(char* name, int flags) {
    return Swapped(Next<int (*)(char*, int)>("mkostemp")(name, flags), name);
}

int mkostemp64(char* name, int flags) {
    return Swapped(Next<int (*)(char*, int)>("mkostemp64")(name, flags), name);
}

}  // extern "C"
