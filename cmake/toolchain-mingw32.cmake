# Cross-build for 32-bit Windows with mingw-w64.
# Without it, say which package brings it rather than leave CMake to fail
# over a compiler it cannot find.
find_program(ZUB_MINGW_CXX i686-w64-mingw32-g++)
if(NOT ZUB_MINGW_CXX OR NOT EXISTS "${ZUB_MINGW_CXX}")
  message(FATAL_ERROR "No i686-w64-mingw32-g++ for the Windows build: install the Debian package \
g++-mingw-w64-i686 (scripts/deps.sh win does), then run scripts/build.sh.")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
