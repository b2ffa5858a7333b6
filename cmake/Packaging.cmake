# What `cmake --install` puts where, and the Debian package CPack builds from
# the same rules:
#   bin/                          zubseal, zubopen
#   share/zub/                    zubseal.exe, the stub zubopen.exe and the web page zub.html
#   share/man/man1/               zubseal.1.gz, zubopen.1.gz
#   share/bash-completion/        completions for both programs
#   share/doc/zub/                README.md, README.ja.md (links made to point here),
#                                 format.md, performance.md, security.md, img/, copyright,
#                                 changelog.gz
# Both native programs or nothing: the sealer needs the Windows stub, and a
# half installation (a manual page and completion of a missing program) only
# misleads.
if(NOT TARGET zubseal OR NOT TARGET zubopen)
  install(CODE "message(FATAL_ERROR \"Nothing installed: a native-only tree (ZUB_NATIVE_ONLY) has \
no zubseal, which carries the Windows stub. Build with scripts/build.sh, or configure without \
ZUB_NATIVE_ONLY and with -DZUB_WIN_DIR=<folder of the built Windows programs>.\")")
  return()
endif()
include(GNUInstallDirs)

install(TARGETS zubseal zubopen)
install(PROGRAMS "${ZUB_WIN_DIR}/zubopen.exe" "${ZUB_WIN_DIR}/zubseal.exe"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/zub")
install(FILES "${ZUB_WEB_PAGE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/zub")

# The maintainer and the release's version come from the newest entry of the
# Debian changelog; its version must be the project's.
set(zub_changelog "${CMAKE_SOURCE_DIR}/packaging/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zub_changelog}")
file(STRINGS "${zub_changelog}" zub_changelog_top LIMIT_COUNT 1)
file(STRINGS "${zub_changelog}" zub_changelog_signature REGEX "^ -- ")
list(GET zub_changelog_signature 0 zub_changelog_signature)
if(NOT zub_changelog_top MATCHES "^zub \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog must begin with an entry for this version, "
    "zub (${PROJECT_VERSION}); it begins with: ${zub_changelog_top}")
endif()
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" ZUB_MAINTAINER "${zub_changelog_signature}")

# Debian wants man pages and the changelog compressed; -n keeps the package
# reproducible. The manual pages' title line names this version, whatever
# the source says.
set(zub_doc_dir "${CMAKE_BINARY_DIR}/doc")
function(zub_gzip source compressed)
  add_custom_command(OUTPUT "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${zub_doc_dir}"
    COMMAND sh -c "sed \"$2\" \"$0\" | gzip -9nc > \"$1\"" "${source}" "${compressed}"
            "/^[.]TH /s/\"zub [^\"]*\"/\"zub ${PROJECT_VERSION}\"/"
    DEPENDS "${source}" VERBATIM)
endfunction()
set(zub_man_pages)
foreach(page zubseal.1 zubopen.1)
  zub_gzip("${CMAKE_SOURCE_DIR}/docs/man/${page}" "${zub_doc_dir}/${page}.gz")
  list(APPEND zub_man_pages "${zub_doc_dir}/${page}.gz")
endforeach()
zub_gzip("${zub_changelog}" "${zub_doc_dir}/changelog.gz")

set(zub_docs_script "${CMAKE_SOURCE_DIR}/cmake/InstalledDocs.cmake")
add_custom_command(OUTPUT "${zub_doc_dir}/copyright"
  COMMAND "${CMAKE_COMMAND}" -DKIND=copyright "-DHEAD=${CMAKE_SOURCE_DIR}/packaging/copyright.head"
          "-DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE" "-DOUT=${zub_doc_dir}/copyright" -P "${zub_docs_script}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/copyright.head" "${CMAKE_SOURCE_DIR}/LICENSE" "${zub_docs_script}"
  VERBATIM)
set(zub_readmes)
foreach(readme README.md README.ja.md)
  add_custom_command(OUTPUT "${zub_doc_dir}/${readme}"
    COMMAND "${CMAKE_COMMAND}" -DKIND=readme "-DIN=${CMAKE_SOURCE_DIR}/${readme}"
            "-DOUT=${zub_doc_dir}/${readme}" -P "${zub_docs_script}"
    DEPENDS "${CMAKE_SOURCE_DIR}/${readme}" "${zub_docs_script}"
    VERBATIM)
  list(APPEND zub_readmes "${zub_doc_dir}/${readme}")
endforeach()
add_custom_target(zub_installed_docs ALL DEPENDS ${zub_man_pages} "${zub_doc_dir}/changelog.gz"
  "${zub_doc_dir}/copyright" ${zub_readmes})

install(FILES ${zub_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
foreach(program zubseal zubopen)
  install(FILES "${CMAKE_SOURCE_DIR}/completion/${program}.bash"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME ${program})
endforeach()
install(FILES ${zub_readmes} "${zub_doc_dir}/copyright" "${zub_doc_dir}/changelog.gz"
  "${CMAKE_SOURCE_DIR}/docs/format.md" "${CMAKE_SOURCE_DIR}/docs/performance.md"
  "${CMAKE_SOURCE_DIR}/docs/security.md"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/docs/img" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zub)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "zub maintainers")
set(CPACK_PACKAGE_CONTACT "${ZUB_MAINTAINER}")
# The summary is the first line of the Debian description; the rest shows as
# it stands: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seal files into password-protected self-decrypting Windows programs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zubseal turns a file into a Windows program that restores it after asking
for a password phrase; zubopen restores such a file on Linux. The Windows
programs (the sealer with its dialog, and the decrypting program) are in
/usr/share/zub.
.
Both sealers write the strong format by default: the key is derived from the
phrase with PBKDF2-HMAC-SHA256 and the content encrypted with AES-256-GCM
(OpenSSL's libcrypto; Windows' CNG in the sealed program), so the content stays
secret without the phrase and any change after the program part is detected.
The name and the hint stay readable, and the program part is not
authenticated. The classic format (zubseal --classic), for recipients on
Windows XP or Vista, only keeps a file from being read at a glance: its cipher
is the format's own and not authenticated.")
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
  # ICU's common library composes texts for CP932 (terminal/Cp932Text.cpp);
  # Debian names it by its major version.
  find_package(ICU REQUIRED COMPONENTS uc)
  string(REGEX MATCH "^[0-9]+" zub_icu_major "${ICU_VERSION}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libicu${zub_icu_major}")
endif()
include(CPack)
