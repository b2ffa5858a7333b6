# The documents of the installed package, made from the repository's own:
#   cmake -DKIND=copyright -DHEAD=<copyright.head> -DLICENSE=<LICENSE> -DOUT=<file> -P InstalledDocs.cmake
#     the Debian copyright file: HEAD, then the licence's terms as the
#     indented text of its License paragraph.
#   cmake -DKIND=readme -DIN=<README.md> -DOUT=<file> -P InstalledDocs.cmake
#     a read-me whose links into docs/ point where those documents are
#     installed: beside it, in the same documentation folder.
if(KIND STREQUAL "copyright")
  file(READ "${HEAD}" text)
  file(STRINGS "${LICENSE}" lines)
  # The terms begin after the title and the copyright line, which the
  # Copyright field already holds.
  set(terms OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^Permission ")
      set(terms ON)
    endif()
    if(NOT terms)
      continue()
    elseif(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
elseif(KIND STREQUAL "readme")
  file(READ "${IN}" text)
  string(REPLACE "](docs/" "](" text "${text}")
else()
  message(FATAL_ERROR "InstalledDocs.cmake: KIND is copyright or readme")
endif()
file(WRITE "${OUT}" "${text}")
