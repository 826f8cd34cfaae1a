# The last step of `cmake --install`: writes the list of every file this install put in place to
# share/vrchovar/install-manifest in the prefix, itself included, so that scripts/uninstall,
# from any clone or none, removes exactly those files. A staged install into DESTDIR (a package
# being built) gets no manifest: the package manager keeps that list.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(manifest "${CMAKE_INSTALL_PREFIX}/share/vrchovar/install-manifest")
set(files ${CMAKE_INSTALL_MANIFEST_FILES} "${manifest}")
list(REMOVE_DUPLICATES files)
list(SORT files)
list(JOIN files "\n" lines)
file(WRITE "${manifest}" "${lines}\n")
message(STATUS "Installing: ${manifest}")
