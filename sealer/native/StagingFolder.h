// A private folder (0700, under TMPDIR) for what a run needs a path for but
// the user never sees: standard input under the name to store, and the
// sealed file on its way to a stream. Removed with everything in it when
// the object goes, and by every catchable signal that ends the process:
// only SIGKILL can leave it. One at a time in a process.
#pragma once

#include <string>

namespace zub {

class StagingFolder {
public:
    StagingFolder();
    ~StagingFolder();

    bool Create(std::string& error);
    // Removes the folder with everything in it now; files still open stay
    // readable through their descriptors.
    void Remove();
    bool Created() const { return !path_.empty(); }
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

    // Makes `name` in the folder lead to the open file `fd`: the sealer then
    // reads it as a file of that name, although the file itself has none.
    bool LinkDescriptor(int fd, const std::string& name, std::string& error);

    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

private:
    std::string path_;
};

}  // namespace zub
