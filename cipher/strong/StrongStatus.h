// What the strong writer and reader report. Like the classic engine they
// show nothing themselves: the front end turns a status into its message.
#pragma once

namespace zub {

enum StrongStatus {
    kStrongOk = 0,
    kStrongDamaged,         // the layout is refused, or a piece fails after the check passed
    kStrongWrongPhrase,     // the check fails: another phrase, or a changed name, hint or trailer
    kStrongPhraseTooShort,  // fewer than 8 bytes once trailing line breaks are removed
    kStrongBadRequest,      // out-of-range parameters, or a call out of order
    kStrongNoMemory,
    kStrongCryptoUnavailable,  // the system lacks the primitives (Windows before 7)
    kStrongCryptoFailed,       // the system refused an operation
};

}  // namespace zub
