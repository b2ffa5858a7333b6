# The 32-bit Windows cross-build with mingw-w64's POSIX thread model, whose
# C++ library has std::mutex: only for the Windows test programs, which
# GoogleTest needs it for. The programs we ship keep the default toolchain.
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw32.cmake")
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
