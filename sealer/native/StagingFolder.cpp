#include "sealer/native/StagingFolder.h"

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "terminal/InputSpool.h"
#include "terminal/Translation.h"

namespace zub {

StagingFolder::StagingFolder() {}

StagingFolder::~StagingFolder() {
    Remove();
}

void StagingFolder::Remove() {
    if (path_.empty())
        return;
    if (DIR* folder = opendir(path_.c_str())) {
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlink(PathOf(name).c_str());
        }
        closedir(folder);
    }
    rmdir(path_.c_str());
    path_.clear();
}

bool StagingFolder::Create(std::string& error) {
    std::string pattern = TemporaryFolder() + "/zubseal-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        error = Format(_("cannot create a folder in %s: %s"), TemporaryFolder().c_str(), strerror(errno));
        return false;
    }
    path_ = pattern;
    return true;
}

bool StagingFolder::LinkDescriptor(int fd, const std::string& name, std::string& error) {
    std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    if (symlink(descriptor.c_str(), PathOf(name).c_str()) != 0) {
        error = Format(_("cannot create a link in %s: %s"), path_.c_str(), strerror(errno));
        return false;
    }
    return true;
}

}  // namespace zub
