#include "sealer/ResolveFilePath.h"

#include <glob.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

namespace zub {

namespace {

// The entry path names, or for a pattern the first entry (in name order)
// that matches it. As on Windows only * and ? are wildcards, and the entry
// may be a directory, which the run then refuses to read.
bool FindEntry(const char* path, std::string& found) {
    struct stat status;
    if (lstat(path, &status) == 0) {
        found = path;
        return true;
    }
    if (!strpbrk(path, "*?"))
        return false;
    std::string pattern;
    for (const char* p = path; *p; ++p)
        pattern += *p == '[' ? std::string("[[]") : std::string(1, *p);
    glob_t matches;
    bool matched = glob(pattern.c_str(), GLOB_NOESCAPE, 0, &matches) == 0 && matches.gl_pathc > 0;
    if (matched)
        found = matches.gl_pathv[0];
    globfree(&matches);
    return matched;
}

// The directory made absolute and free of links, "." and ".."; the entry's
// own name is kept as it is, a link included, as Windows keeps it.
bool SplitFullPath(const std::string& entry, std::string& directory, std::string& name) {
    size_t slash = entry.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : entry.substr(0, slash);
    name = slash == std::string::npos ? entry : entry.substr(slash + 1);
    if (name.empty())
        return false;  // a trailing separator names a folder, not a file
    if (name == "." || name == "..") {
        folder = entry;
        name.clear();
    }
    char* real = realpath(folder.c_str(), 0);
    if (!real)
        return false;
    directory = real;
    free(real);
    if (name.empty()) {  // the folder itself: its last component is the name
        size_t last = directory.rfind('/');
        name = directory.substr(last + 1);
        directory.erase(last + 1);
        return !name.empty();
    }
    if (directory.back() != '/')
        directory += '/';
    return true;
}

}  // namespace

int ResolveFilePath(const char* path, int bufferSize, char* buffer, char** filePart) {
    std::string entry, directory, name;
    if (!FindEntry(path, entry) || !SplitFullPath(entry, directory, name))
        return 0;
    if (directory.size() + name.size() >= (size_t)bufferSize)
        return 0;
    memcpy(buffer, directory.data(), directory.size());
    memcpy(buffer + directory.size(), name.c_str(), name.size() + 1);
    *filePart = buffer + directory.size();
    return 1;
}

}  // namespace zub
