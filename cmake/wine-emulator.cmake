# The emulator that runs the Windows test programs, for the tool chain files
# of both Windows flavours (after they set CMAKE_SYSTEM_PROCESSOR).
#
# A 64-bit program runs under the wine64 loader itself, which the wine64
# package installs off PATH (/usr/lib/wine/wine64). Debian's wine script,
# with wine32 installed beside it, starts a 64-bit program through a 32-bit
# starter that returns 0 when the program is killed (by the out-of-memory
# killer, or by a crash): a test whose program died would pass.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(AMD64|x86_64)$")
  find_program(VELKORA_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
else()
  find_program(VELKORA_WINE wine)
endif()
if(VELKORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELKORA_WINE})
endif()
