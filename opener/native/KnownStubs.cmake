# cmake -DSTUB=<zubopen.exe> -DLIST=<released-stubs.txt> -DOUT=<source> -P KnownStubs.cmake
# Writes the SHA-256 of this build's stub (none when STUB does not exist) and
# the list of released stubs as C++; OUT is touched only when it changes.
set(this_build "")
if(EXISTS "${STUB}")
  file(SHA256 "${STUB}" this_build)
endif()
file(STRINGS "${LIST}" lines REGEX "^[0-9]")
set(entries "")
list(LENGTH lines count)
if(count EQUAL 0)
  set(entries "    {\"\", \"\"},\n")  # C++ has no empty arrays
endif()
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9.]+) ([0-9a-f]+)$")
    message(FATAL_ERROR "${LIST}: not a 'VERSION SHA-256' line: ${line}")
  endif()
  string(APPEND entries "    {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
endforeach()
file(WRITE "${OUT}.new"
  "// Generated from ${LIST} and the built stub. Do not edit.\n"
  "#include \"opener/native/KnownStubs.h\"\n\n"
  "namespace zub {\n\n"
  "const char kThisBuildStubSha256[] = \"${this_build}\";\n"
  "const KnownStub kReleasedStubs[] = {\n${entries}};\n"
  "const size_t kReleasedStubCount = ${count};\n\n"
  "}  // namespace zub\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
