# Cross build of the 32-bit Windows module with Debian's MinGW-w64 compiler
# (package g++-mingw-w64-i686): DWARF-2 exceptions, posix threads. Tests run
# under wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain.cmake)
