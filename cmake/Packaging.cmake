# What `cmake --install` puts where, besides the two native programs (their
# own CMakeLists install them to bin/ and the Windows programs to share/zub/),
# and the Debian package CPack builds from the same rules:
#   share/man/man1/         zubseal.1.gz, zubopen.1.gz
#   share/bash-completion/  completions for both programs
#   share/doc/zub/          README.md, format.md
include(GNUInstallDirs)

# Debian wants man pages compressed; -n keeps the package reproducible.
set(zub_man_pages)
foreach(page zubseal.1 zubopen.1)
  set(source "${CMAKE_SOURCE_DIR}/docs/man/${page}")
  set(compressed "${CMAKE_BINARY_DIR}/man/${page}.gz")
  add_custom_command(OUTPUT "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" "${source}" "${compressed}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND zub_man_pages "${compressed}")
endforeach()
add_custom_target(zub_man_pages ALL DEPENDS ${zub_man_pages})
install(FILES ${zub_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

foreach(program zubseal zubopen)
  install(FILES "${CMAKE_SOURCE_DIR}/completion/${program}.bash"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME ${program})
endforeach()

install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/docs/format.md"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zub)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "zub project")
set(CPACK_PACKAGE_CONTACT "zub project <zub@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seal files into password-protected self-decrypting Windows programs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zubseal turns a file into a Windows program that restores it after \
asking for a password phrase; zubopen restores such a file on Linux. The Windows programs (the \
sealer with its dialog, and the decrypting program) are in /usr/share/zub.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The shared libraries the programs need, as Debian names them, when
# dpkg-shlibdeps is there to find them; otherwise those of a g++ build.
find_program(ZUB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZUB_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
