# What the native tree takes from the Windows build. The native zubseal
# carries the Windows stub (ZUB_WIN_DIR/zubopen.exe) byte for byte, and a
# third of the tests run or read the Windows programs, under Wine with test
# programs that mingw builds. A tree without them would leave those suites
# out behind a green ctest, so it stops and says how to get them; a tree
# configured with ZUB_NATIVE_ONLY leaves them out knowingly and lists them.
# Sets ZUB_WITH_WINDOWS_PROGRAMS for the folders that hold such parts.
option(ZUB_NATIVE_ONLY "Leave out everything that needs the Windows programs or mingw, and list it" OFF)

# Every part a native-only tree leaves out: a folder, or a folder and the
# suites of it that need the Windows programs.
set(zub_windows_parts
  "sealer/native: the native zubseal, which carries the Windows stub"
  "tests/native: both native programs end to end"
  "tests/robustness: the damage sweeps, fault injection and hardening runs"
  "tests/package: installation, the Debian package and the release files"
  "tests/web/page: the web page in Chromium against the native programs"
  "tests/web/engines: the web page in Chromium, Firefox and WebKit against the native programs"
  "tests/wine: the Windows programs under Wine, interoperability and the release zip"
  "tests/opener: stub_image_tests, sealer_image_tests, program_load_tests"
  "tests/tools: strong_writer.vectors_and_native_opener"
  "bench: benchmark_script_smoke")

if(ZUB_NATIVE_ONLY)
  set(ZUB_WITH_WINDOWS_PROGRAMS OFF)
  message(STATUS "ZUB_NATIVE_ONLY: left out, as they need the Windows programs or mingw:")
  foreach(part ${zub_windows_parts})
    message(STATUS "  left out: ${part}")
  endforeach()
  message(STATUS "No install either: the installation carries the Windows programs.")
  return()
endif()

set(ZUB_WITH_WINDOWS_PROGRAMS ON)
set(zub_build_them "Build the Windows programs first: scripts/build.sh does, with mingw-w64 \
(Debian package g++-mingw-w64-i686, which scripts/deps.sh win installs); or point -DZUB_WIN_DIR \
at their folder. -DZUB_NATIVE_ONLY=ON builds without them and lists the suites it leaves out.")
if(NOT EXISTS "${ZUB_WIN_DIR}/zubopen.exe")
  message(FATAL_ERROR "No Windows stub at ${ZUB_WIN_DIR}/zubopen.exe: the native zubseal carries it, \
and the native, robustness, package, web page and Wine tests run it. ${zub_build_them}")
endif()
if(ZUB_TESTS)
  # The Wine tests build their own Windows programs (a driver, a marker).
  find_program(ZUB_MINGW_CXX i686-w64-mingw32-g++)
  if(NOT ZUB_MINGW_CXX OR NOT EXISTS "${ZUB_MINGW_CXX}")
    message(FATAL_ERROR "No i686-w64-mingw32-g++ (Debian package g++-mingw-w64-i686): the Wine \
tests build Windows test programs with it. ${zub_build_them}")
  endif()
endif()
