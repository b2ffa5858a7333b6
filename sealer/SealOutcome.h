// How a sealing run ended. The run records it where it stops, so a front
// end tells its caller why (the native sealer's exit status) from this,
// never from how the last message looked.
#pragma once

namespace zub {

enum SealOutcome {
    kSealWritten,  // the sealed file is complete and in its place
    // Nothing was sealed because of what the user gave or answered: a
    // phrase, name, hint or token refused, a question declined, a dialog
    // cancelled. Correcting the input makes it work.
    kSealRefused,
    // Nothing was sealed because the system could not do its part: a file
    // that could not be read or written, no memory, no stub image, no
    // cipher.
    kSealFailed,
};

}  // namespace zub
