# Every size of the icon is made at build time from its one design (buildtools/icongen), never
# committed. After this file:
#   target vrchovar_icons      makes them
#   VRCHOVAR_ICON_DIR          the folder that holds them:
#     hicolor/NxN/apps/vrchovar.png   N = 16, 24, 32, 48, 64, 128, 256, 512 (the desktop, the page)
#     vrchovar.ico                    16 to 256 (Windows)
#   VRCHOVAR_ICON_ICO          that .ico
#   VRCHOVAR_ICON_SIZES        the sizes of hicolor/
#   VRCHOVAR_WINDOW_ICON_SOURCE  window_icon.cpp, the window's icon for the core library

# The generator runs on the build machine, also when the program is cross-built.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(VRCHOVAR_HOST_ICONGEN ${CMAKE_BINARY_DIR}/host-icongen/vrchovar_icongen)
  ExternalProject_Add(vrchovar_host_icongen
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/buildtools/icongen
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-icongen
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    # Built again whenever its sources change, as a subdirectory would be.
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${VRCHOVAR_HOST_ICONGEN})
  add_executable(vrchovar_icongen IMPORTED)
  set_target_properties(vrchovar_icongen PROPERTIES IMPORTED_LOCATION ${VRCHOVAR_HOST_ICONGEN})
  add_dependencies(vrchovar_icongen vrchovar_host_icongen)
else()
  add_subdirectory(buildtools/icongen)
endif()

set(VRCHOVAR_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VRCHOVAR_ICON_ICO ${VRCHOVAR_ICON_DIR}/vrchovar.ico)
set(VRCHOVAR_ICON_SIZES 16 24 32 48 64 128 256 512)
set(VRCHOVAR_WINDOW_ICON_SOURCE ${VRCHOVAR_ICON_DIR}/window_icon.cpp)
set(VRCHOVAR_ICON_FILES ${VRCHOVAR_ICON_ICO} ${VRCHOVAR_WINDOW_ICON_SOURCE})
foreach(size IN LISTS VRCHOVAR_ICON_SIZES)
  list(APPEND VRCHOVAR_ICON_FILES ${VRCHOVAR_ICON_DIR}/hicolor/${size}x${size}/apps/vrchovar.png)
endforeach()
add_custom_command(
  OUTPUT ${VRCHOVAR_ICON_FILES}
  COMMAND vrchovar_icongen ${VRCHOVAR_ICON_DIR}
  DEPENDS vrchovar_icongen
  COMMENT "Drawing the icon in every size"
  VERBATIM)
add_custom_target(vrchovar_icons ALL DEPENDS ${VRCHOVAR_ICON_FILES})
