# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread variant, which
# std::thread and std::mutex need). Libraries are looked up only in the mingw root and in the
# prefix that scripts/build-windows-deps fills (build/windows/deps/prefix); programs of the build machine are found as usual.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VRCHOVAR_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VRCHOVAR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VRCHOVAR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VRCHOVAR_MINGW}-windres)

# The libraries that scripts/build-windows-deps builds from Debian's sources.
get_filename_component(VRCHOVAR_WINDOWS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build/windows/deps/prefix
                       ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${VRCHOVAR_MINGW} ${VRCHOVAR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
