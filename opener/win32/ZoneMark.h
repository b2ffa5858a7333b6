// The Mark of the Web: the zone a sealed file came from (mail, a browser),
// kept in its Zone.Identifier stream, follows the content to the restored
// file, so that the program opening it treats it with the same caution.
#pragma once

#include <windows.h>

namespace zub {

// Whether the volume holding the file keeps named streams. False where the
// system cannot say (before Vista, and under Wine): there a stream name
// would be taken as part of a file name.
bool HoldsNamedStreams(HANDLE file);

// Copies the Zone.Identifier stream of `from` to `to`, when it has one.
// Best effort, as the file's times are.
void CopyZoneMark(const wchar_t* from, const wchar_t* to);

}  // namespace zub
