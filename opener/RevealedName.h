// The name revealed from a sealed file comes from whoever wrote that file. It
// is only ever used as the name of a file in the stub's own directory.
#pragma once

namespace zub {

// In place: drops everything up to the last '\', '/' or ':' (walking the
// name as CP932), and turns "." and ".." into the empty name.
void SanitizeRevealedName(char* name);

}  // namespace zub
