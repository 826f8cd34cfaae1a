# The last step of `cmake --install`: writes the list of every file this install put in place to
# share/vrchovar/install-manifest in the prefix, itself included, so that scripts/uninstall,
# from any clone or none, removes exactly those files. The files of an earlier install into the
# same prefix that are still there stay listed, so that one that this install no longer has (a
# file of an older version) is not forgotten. A staged install into DESTDIR (a package
# being built) gets no manifest: the package manager keeps that list.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(manifest "${CMAKE_INSTALL_PREFIX}/share/vrchovar/install-manifest")
set(files ${CMAKE_INSTALL_MANIFEST_FILES} "${manifest}")
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" earlier)
  foreach(file IN LISTS earlier)
    if(EXISTS "${file}" AND file MATCHES "^${CMAKE_INSTALL_PREFIX}/")
      list(APPEND files "${file}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES files)
list(SORT files)
list(JOIN files "\n" lines)
file(WRITE "${manifest}" "${lines}\n")
message(STATUS "Installing: ${manifest}")
