// The encryption dialog as the application sees it; each front end shows it
// its own way. It runs CheckEncryptFields before it lets OK through.
#pragma once

#include "sealer/EncryptFields.h"

namespace zub {

// Shows the dialog with values as its initial content (the file field, the
// after-decryption choice m_nAction, the format, m_bHintPrefix on) and
// leaves what the user confirmed in values. Returns kIdOk, or kIdCancel when the user gave up.
int ShowEncryptDialog(EncryptDlgValues& values);

}  // namespace zub
