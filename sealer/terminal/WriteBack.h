// Starts the disk writes of what the sealed file under way holds so far. The
// file is flushed to the disk before it takes its target's place; started
// early, those writes overlap with the encryption and the flush at the end
// has little left to wait for. Only a hint: a failure shows at that flush.
#pragma once

namespace zub {

void StartWriteBack();

}  // namespace zub
