# Installs the desktop entry and its launcher with the prefix chosen at install time
# (`cmake --install build --prefix P`), so that the menu starts the installed binary.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(BINARY "${prefix}/bin/vrchovar")
set(LAUNCHER "${prefix}/libexec/vrchovar/vrchovar-launch")
set(staging "${VRCHOVAR_BINARY_DIR}/install-staging")
configure_file("${VRCHOVAR_SOURCE_DIR}/data/vrchovar-launch.in" "${staging}/vrchovar-launch" @ONLY)
configure_file("${VRCHOVAR_SOURCE_DIR}/data/vrchovar.desktop.in" "${staging}/vrchovar.desktop"
               @ONLY)
file(INSTALL "${staging}/vrchovar-launch" DESTINATION "${prefix}/libexec/vrchovar"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
file(INSTALL "${staging}/vrchovar.desktop" DESTINATION "${prefix}/share/applications")
