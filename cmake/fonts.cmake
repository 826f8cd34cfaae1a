# The fonts are generated at build time, never committed: a small generator (buildtools/fontgen) reads
# the VGA console fonts of console-setup-linux and the stroked font of hershey-fonts-data and writes
# fonts_generated.cpp into the build tree. Sets VRCHOVAR_FONT_SOURCES.
#
# Each bitmap size reads two fonts of the same VGA design: FullGreek first, because it draws the
# PC's triangles (codes 30, 31) and double box lines as such where Uni2 substitutes arrows and
# single lines; then Uni2 for the few letters FullGreek lacks.

set(VRCHOVAR_CONSOLE_FONT_DIRS /usr/share/consolefonts /usr/local/share/consolefonts)
set(VRCHOVAR_HERSHEY_FONT_DIRS /usr/share/hershey-fonts /usr/local/share/hershey-fonts)

function(vrchovar_find_font variable name directories package)
  find_file(${variable} ${name} PATHS ${directories} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${name} not found: install ${package} (scripts/install-deps)")
  endif()
endfunction()

vrchovar_find_font(VRCHOVAR_FONT_SMALL FullGreek-VGA8.psf.gz "${VRCHOVAR_CONSOLE_FONT_DIRS}"
                   console-setup-linux)
vrchovar_find_font(VRCHOVAR_FONT_SMALL_FALLBACK Uni2-VGA8.psf.gz "${VRCHOVAR_CONSOLE_FONT_DIRS}"
                   console-setup-linux)
vrchovar_find_font(VRCHOVAR_FONT_CONSOLE FullGreek-VGA16.psf.gz "${VRCHOVAR_CONSOLE_FONT_DIRS}"
                   console-setup-linux)
vrchovar_find_font(VRCHOVAR_FONT_CONSOLE_FALLBACK Uni2-VGA16.psf.gz "${VRCHOVAR_CONSOLE_FONT_DIRS}"
                   console-setup-linux)
vrchovar_find_font(VRCHOVAR_FONT_STROKED rowmans.jhf "${VRCHOVAR_HERSHEY_FONT_DIRS}"
                   hershey-fonts-data)

# The generator runs on the build machine, also when the program is cross-built.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(VRCHOVAR_HOST_FONTGEN ${CMAKE_BINARY_DIR}/host-fontgen/vrchovar_fontgen)
  ExternalProject_Add(vrchovar_host_fontgen
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/buildtools/fontgen
    BINARY_DIR ${CMAKE_BINARY_DIR}/host-fontgen
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${VRCHOVAR_HOST_FONTGEN})
  add_executable(vrchovar_fontgen IMPORTED)
  set_target_properties(vrchovar_fontgen PROPERTIES IMPORTED_LOCATION ${VRCHOVAR_HOST_FONTGEN})
  add_dependencies(vrchovar_fontgen vrchovar_host_fontgen)
else()
  add_subdirectory(buildtools/fontgen)
endif()

set(VRCHOVAR_FONT_OUTPUT ${CMAKE_BINARY_DIR}/generated/fonts_generated.cpp)
add_custom_command(
  OUTPUT ${VRCHOVAR_FONT_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND vrchovar_fontgen
          --small ${VRCHOVAR_FONT_SMALL} --small ${VRCHOVAR_FONT_SMALL_FALLBACK}
          --console ${VRCHOVAR_FONT_CONSOLE} --console ${VRCHOVAR_FONT_CONSOLE_FALLBACK}
          --stroked ${VRCHOVAR_FONT_STROKED} --output ${VRCHOVAR_FONT_OUTPUT}
  DEPENDS vrchovar_fontgen ${VRCHOVAR_FONT_SMALL} ${VRCHOVAR_FONT_SMALL_FALLBACK} ${VRCHOVAR_FONT_CONSOLE}
          ${VRCHOVAR_FONT_CONSOLE_FALLBACK} ${VRCHOVAR_FONT_STROKED}
  COMMENT "Generating the fonts from the console and stroked font packages"
  VERBATIM)
set(VRCHOVAR_FONT_SOURCES ${VRCHOVAR_FONT_OUTPUT})
# The fonts alone, for the browser build, whose compiler cannot build the native generator.
add_custom_target(vrchovar_fonts DEPENDS ${VRCHOVAR_FONT_OUTPUT})
