#include "framework/ReadMe.h"

namespace zub {

// No terminal program offers the help command: the native programs come with
// manual pages instead of read-mes.
ReadMeOpen AfxOpenReadMe(const char*, const char* english, MString& path) {
    path.Assign(english);
    return kReadMeMissing;
}

}  // namespace zub
