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

# build/windows/vrchovar-windows.zip: the executable, the read-me for Windows users and the sample
# reliefs, in one folder, with fixed times so that the same build gives the same zip.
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
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/samples
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${stage}/vrchovar.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/README-windows.txt ${stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${samples} ${stage}/samples
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip "--mtime=2000-01-01 00:00:00 UTC" --
            Vrchovar/vrchovar.exe Vrchovar/README.txt ${sample_names}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zip
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/data/README-windows.txt ${samples}
    COMMENT "Packing vrchovar-windows.zip"
    VERBATIM)
  add_custom_target(vrchovar_windows_zip ALL DEPENDS ${zip})
endfunction()
