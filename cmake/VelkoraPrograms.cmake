# The programs fit, det_rank and solve as Velkora installs them: in bin/ of
# every installation (component Programs, unless VELKORA_INSTALL_PROGRAMS is
# off), in the Debian package velkora-tools with a man page each, and in
# every Windows folder of scripts/build-windows.
#
# On Linux a program links the shared libraries (libVelkora_d, and for fit
# libvelkora_c), found from bin/ through a run path relative to the program
# unless the library folder is one the system searches itself (/usr/lib/...,
# as the Debian package installs them). On Windows the programs are built by
# MinGW-w64 and linked statically, with the library's computations and the
# compiler's run-time inside the .exe: one file needs nothing beside it, so
# that the same fit.exe serves the Visual C++ flavour's folders too, which
# have no C++ library for a program to link. (velkora_linked_in below holds
# the computations once, both faces: Velkora.h's and velkora_c.h's.)

set(velkora_programs_static FALSE)
if(WIN32 AND NOT VELKORA_MSVC_ABI)
  set(velkora_programs_static TRUE)
endif()

if(velkora_programs_static)
  # The C interface module's sources as a static library: its objects
  # (velkora_c_core, which export nothing) serve Velkora.h's entry points
  # too, so that a program linking both faces holds one copy of the library.
  add_library(velkora_linked_in STATIC ${PROJECT_SOURCE_DIR}/src/c_interface/velkora_c.cpp
              $<TARGET_OBJECTS:velkora_c_core> ${PROJECT_SOURCE_DIR}/src/core/heap.cpp)
  target_compile_features(velkora_linked_in PUBLIC cxx_std_17)
  target_include_directories(velkora_linked_in PUBLIC ${PROJECT_SOURCE_DIR}/include
                             PRIVATE ${PROJECT_SOURCE_DIR}/src)
  # Its callers see both headers without dllimport: the names are in the
  # program itself.
  target_compile_definitions(velkora_linked_in
    PUBLIC VELKORA_NO_EXPORTS VELKORA_C_STATIC
    PRIVATE VELKORA_C_BUILDING VELKORA_VERSION_NUMBER=${velkora_version_number})
  velkora_warnings(velkora_linked_in)
endif()

if(NOT WIN32)
  # The run path from bin/ to the libraries, when the system would not find
  # them: $ORIGIN/../lib for any prefix the installation is moved to.
  set(velkora_programs_rpath "")
  set(system_dirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
  if(NOT CMAKE_INSTALL_FULL_LIBDIR IN_LIST system_dirs)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
      set(velkora_programs_rpath ${CMAKE_INSTALL_FULL_LIBDIR})
    else()
      file(RELATIVE_PATH up /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
      set(velkora_programs_rpath "$ORIGIN/${up}")
    endif()
  endif()
  find_program(HELP2MAN help2man)
  if(NOT HELP2MAN)
    message(STATUS "help2man not found: the programs are installed without man pages")
  endif()
endif()

# velkora_program(TARGET [C_INTERFACE]) links a program to the library (and
# to velkora_c with C_INTERFACE) as described above, and installs it with its
# man page.
function(velkora_program target)
  cmake_parse_arguments(PARSE_ARGV 1 program "C_INTERFACE" "" "")
  if(velkora_programs_static)
    target_link_libraries(${target} PRIVATE velkora_linked_in)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_libraries(${target} PRIVATE Velkora::Velkora)
    if(program_C_INTERFACE)
      target_link_libraries(${target} PRIVATE velkora_c)
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${velkora_programs_rpath}")
  endif()
  if(NOT VELKORA_INSTALL_PROGRAMS)
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Programs)

  # The man page, made by help2man from the program's --help and --version,
  # its one-line summary the first line of the help ("fit: SUMMARY").
  if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
              -DNAME=${target} -DOUTPUT=${page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
      DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
      COMMENT "Writing the man page of ${target}" VERBATIM)
    add_custom_target(${target}_man_page ALL DEPENDS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Programs)
  endif()
endfunction()

# What a statically linked Windows program redistributes, beside it in each
# folder: licences/programs.txt names the parts of GCC's run-time (libstdc++
# and libgcc, under the GPL 3 with the GCC Runtime Library Exception) and,
# with the posix thread model, winpthreads (expat and others), taken from the
# copyright files WindowsRuntime.cmake reads too; GPL-3.txt beside it.
# PROGRAMS.txt (docs/windows-programs.txt) lists them with the programs.
if(velkora_programs_static AND VELKORA_INSTALL_PROGRAMS)
  set(text "fit.exe, det_rank.exe and solve.exe are linked statically: each holds,
beside Velkora's own code (LICENSE.txt), parts of the GNU C++ library and of
libgcc, of GCC, the GNU Compiler Collection, licensed under the GNU General
Public License, version 3 or later (GPL-3.txt beside this file), with
version 3.1 of the GCC Runtime Library Exception, which lets programs of
any licence be linked with them and shipped, as follows. (From
${gcc_copyright}.)\n\n")
  velkora_copyright_part(${gcc_copyright} "GCC RUNTIME LIBRARY EXCEPTION"
                         "requirements of the license of GCC.")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE compiler_says)
  if(compiler_says MATCHES "Thread model: posix")
    string(APPEND text "The programs also hold parts of winpthreads, of the mingw-w64 project,
which the C++ library of the posix thread model is built on: its files,
their copyright holders and their licences, as follows. (From
${mingw_copyright}.)\n\n")
    velkora_winpthreads_parts()
  endif()
  set(notice ${PROJECT_BINARY_DIR}/programs-licences/programs.txt)
  file(WRITE ${notice} "${text}")
  install(FILES ${notice} ${VELKORA_RUNTIME_LICENCES}/GPL-3.txt DESTINATION licences
          COMPONENT Programs)
  # What the programs are, at the top of each folder.
  install(FILES ${PROJECT_SOURCE_DIR}/docs/windows-programs.txt DESTINATION . RENAME PROGRAMS.txt
          COMPONENT Programs)
endif()
