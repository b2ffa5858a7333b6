// Where the dialog proposes to save. Beside the sealed file, as a rule; but
// a sealed file opened from a mail program or an archive lies in a
// temporary folder, which is cleaned away later with whatever was saved
// there, so then the user's Documents folder.
#pragma once

namespace zub {

// `folder` holds the sealed file's folder with its trailing backslash
// (kPathBuffer characters); it becomes Documents when it lies under the
// temporary folder or the Internet cache, where mail programs keep opened
// attachments.
void ProposeSaveFolder(wchar_t* folder);

}  // namespace zub
