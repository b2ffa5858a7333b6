# Zeroes the PE checksum of the built stub. The linker fills it in, but
# Windows checks it only for drivers and system DLLs; a program copied into
# every sealed file is better without a field that tells builds apart for
# no use.
file(READ "${FILE}" header OFFSET 60 LIMIT 4 HEX)
string(SUBSTRING "${header}" 0 2 b0)
string(SUBSTRING "${header}" 2 2 b1)
math(EXPR pe "0x${b1}${b0}")
# The signature (4 bytes), the file header (20) and 64 bytes of the optional
# header come before the checksum.
math(EXPR checksum "${pe} + 88")
execute_process(
  COMMAND dd if=/dev/zero of=${FILE} bs=1 seek=${checksum} count=4 conv=notrunc status=none
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot zero the checksum of ${FILE}")
endif()
