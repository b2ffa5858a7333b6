// The sealer's two global objects, in the order they must be built: the
// cipher engine first, then the application that uses it. They are destroyed
// in the reverse order at exit.
#include "cipher/CipherEngine.h"
#include "sealer/EncrypterApp.h"

namespace zub {

static CipherEngine theEngine;
static CEncrypterApp theApp(theEngine);

}  // namespace zub
