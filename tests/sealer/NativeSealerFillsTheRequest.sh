#!/bin/sh
# The native sealer hands the shared run a filled request. It never turns its
# options back into the Windows program's command-line tokens (m_args), nor
# reads them through that command line's own functions: the phrase would
# again travel out to a token and back through a second set of checks.
#   NativeSealerFillsTheRequest.sh SOURCE_DIR
set -eu
front_end=$1/sealer/native
test -f "$front_end/SealerTerminalMain.cpp"
if grep -nwE 'm_args|ApplyOption|SplitCommandLine' "$front_end"/*.cpp "$front_end"/*.h; then
  echo "the native sealer fills CEncrypterApp::m_request instead" >&2
  exit 1
fi
grep -q 'm_request' "$front_end/SealerTerminalMain.cpp"
