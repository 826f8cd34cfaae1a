# Installs the desktop entry and its launcher, the relief file type, the thumbnailer and the
# AppStream metainfo with the prefix chosen at install time (`cmake --install build --prefix P`),
# so that the menu, the file manager and its previews start the installed binary. The desktop's caches in the prefix (file
# types, the applications of each type, the icon theme's) are brought up to date where their tools
# exist; a staged install into DESTDIR (a package being built) leaves them to the package
# manager's triggers.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(BINARY "${prefix}/bin/vrchovar")
set(LAUNCHER "${prefix}/libexec/vrchovar/vrchovar-launch")
set(staging "${VRCHOVAR_BINARY_DIR}/install-staging")
configure_file("${VRCHOVAR_SOURCE_DIR}/data/vrchovar-launch.in" "${staging}/vrchovar-launch" @ONLY)
configure_file("${VRCHOVAR_SOURCE_DIR}/data/vrchovar.desktop.in" "${staging}/vrchovar.desktop"
               @ONLY)
configure_file("${VRCHOVAR_SOURCE_DIR}/data/vrchovar.thumbnailer.in"
               "${staging}/vrchovar.thumbnailer" @ONLY)
file(INSTALL "${staging}/vrchovar-launch" DESTINATION "${prefix}/libexec/vrchovar"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
file(INSTALL "${staging}/vrchovar.desktop" DESTINATION "${prefix}/share/applications")
file(INSTALL "${staging}/vrchovar.thumbnailer" DESTINATION "${prefix}/share/thumbnailers")
file(INSTALL "${VRCHOVAR_SOURCE_DIR}/data/vrchovar-mime.xml"
     DESTINATION "${prefix}/share/mime/packages" RENAME vrchovar.xml)
file(INSTALL "${VRCHOVAR_METAINFO}"
     DESTINATION "${prefix}/share/metainfo")

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${prefix}/share/mime")
endif()
find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
if(UPDATE_DESKTOP_DATABASE)
  execute_process(COMMAND "${UPDATE_DESKTOP_DATABASE}" "${prefix}/share/applications")
endif()
# The icon theme's cache only where the prefix keeps one: without it the theme is read as files.
find_program(GTK_UPDATE_ICON_CACHE gtk-update-icon-cache)
if(GTK_UPDATE_ICON_CACHE AND EXISTS "${prefix}/share/icons/hicolor/icon-theme.cache")
  execute_process(COMMAND "${GTK_UPDATE_ICON_CACHE}" -q -t "${prefix}/share/icons/hicolor")
endif()
