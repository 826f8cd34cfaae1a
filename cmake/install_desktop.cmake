# Installs the desktop entry and its launcher, the relief file type and the thumbnailer with the
# prefix chosen at install time (`cmake --install build --prefix P`), so that the menu, the file
# manager and its previews start the installed binary. The desktop's caches are brought up to
# date where their tools exist.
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

find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${prefix}/share/mime")
endif()
find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
if(UPDATE_DESKTOP_DATABASE)
  execute_process(COMMAND "${UPDATE_DESKTOP_DATABASE}" "${prefix}/share/applications")
endif()
