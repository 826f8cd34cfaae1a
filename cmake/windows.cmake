# The Windows build, cross-built with cmake/mingw-w64.cmake: one static executable that needs no
# DLLs beyond the system's, SDL2 and libpng from the prefix of scripts/build-windows-deps. Sets
# VRCHOVAR_SDL2 to the SDL2 target to link.

# Static libraries only, the C and C++ runtimes included.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
add_link_options(-static)

find_package(SDL2 CONFIG REQUIRED)
set(VRCHOVAR_SDL2 SDL2::SDL2-static)

# Programs built here run under wine: the tests and the showcase.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run)

# The resources, compiled by windres.
enable_language(RC)

# The program's resources (data/windows/): the icon in every size of cmake/icons.cmake, the
# manifest and the version information, both of the project's one version. The link writes no
# time stamp, so that the same sources give the same bytes.
function(vrchovar_windows_resources program)
  # Windows counts four numbers: 1.4 is 1.4.0.0.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR})
  foreach(part IN ITEMS PATCH TWEAK)
    if(PROJECT_VERSION_${part})
      list(APPEND numbers ${PROJECT_VERSION_${part}})
    else()
      list(APPEND numbers 0)
    endif()
  endforeach()
  list(JOIN numbers "," VRCHOVAR_VERSION_WORDS)
  list(JOIN numbers "." VRCHOVAR_VERSION_DOTS)
  set(VRCHOVAR_MANIFEST ${CMAKE_BINARY_DIR}/vrchovar.exe.manifest)
  set(resources ${CMAKE_BINARY_DIR}/vrchovar.rc)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/vrchovar.exe.manifest.in ${VRCHOVAR_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/vrchovar.rc.in ${resources} @ONLY)
  set_source_files_properties(${resources} PROPERTIES
    OBJECT_DEPENDS "${VRCHOVAR_ICON_ICO};${VRCHOVAR_MANIFEST}")
  target_sources(${program} PRIVATE ${resources})
  add_dependencies(${program} vrchovar_icons)
  target_link_options(${program} PRIVATE -Wl,--no-insert-timestamp)
endfunction()

# build/windows/vrchovar-windows.zip: the executable, the read-me for Windows users and the sample
# reliefs, in one folder. The same build gives the same zip: the entries in name order, each with
# one fixed time (written in UTC, as zip keeps local time) and the same permissions, no folder
# entries and none of the extra fields that would keep the build's own times and owners.
function(vrchovar_windows_zip program)
  set(stage ${CMAKE_BINARY_DIR}/zip/Vrchovar)
  set(zip ${CMAKE_BINARY_DIR}/vrchovar-windows.zip)
  file(GLOB samples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.rds)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/zip)
  set(sample_names)
  foreach(sample IN LISTS samples)
    get_filename_component(name ${sample} NAME)
    list(APPEND sample_names Vrchovar/samples/${name})
  endforeach()
  set(entries Vrchovar/README.txt ${sample_names} Vrchovar/vrchovar.exe)
  list(SORT entries)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/samples
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${stage}/vrchovar.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/README-windows.txt ${stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${samples} ${stage}/samples
    COMMAND chmod 644 ${entries}
    COMMAND touch -d @946684800 ${entries}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D ${zip} ${entries}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/data/README-windows.txt ${samples}
    COMMENT "Packing vrchovar-windows.zip"
    VERBATIM)
  add_custom_target(vrchovar_windows_zip ALL DEPENDS ${zip})
endfunction()
