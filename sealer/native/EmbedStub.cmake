# cmake -DSTUB=<zubopen.exe> -DOUT=<source> -P EmbedStub.cmake
# Writes the stub image as a C++ array; OUT is touched only when it changes.
if(NOT EXISTS "${STUB}")
  message(FATAL_ERROR "zubseal carries the Windows stub ${STUB}, which is missing. "
    "Build the Windows programs first (scripts/build.sh does).")
endif()
file(READ "${STUB}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "The Windows stub ${STUB} is empty.")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.new"
  "// Generated from ${STUB}: the decrypting program every sealed file\n"
  "// begins with. Do not edit.\n"
  "#include \"sealer/native/StubImageData.h\"\n\n"
  "namespace zub {\n\n"
  "const uint8_t kStubImageBytes[] = {\n${bytes}\n};\n"
  "const size_t kStubImageSize = sizeof kStubImageBytes;\n\n"
  "}  // namespace zub\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
