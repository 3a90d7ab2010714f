# The programs as `cmake --install` puts them in bin/: installs the whole
# build into a fresh prefix, moves the prefix (the installed programs find
# the libraries relative to themselves), and runs each program from there:
# fit --help, and fit, det_rank and solve on the bundled data, each printing
# what the program of the build prints. Where man pages are made, the prefix
# holds one for each program. Run as
#   cmake -DBUILD_DIR=... -DWORK=... -DBUILT=dir/of/the/built/programs
#         -DDATA=examples/data -DSUFFIX=.exe|"" [-DEMULATOR=wine] [-DMAN_PAGES=ON]
#         -P installed.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/installed)
file(RENAME ${WORK}/installed ${WORK}/moved)
set(bin ${WORK}/moved/bin)

# Runs `program args...` from the prefix and from the build, in DATA, and
# expects the same exit status 0 and the same output of both.
function(expect_as_built program)
  foreach(from installed built)
    if(from STREQUAL "installed")
      set(path ${bin}/${program}${SUFFIX})
    else()
      set(path ${BUILT}/${program}${SUFFIX})
    endif()
    execute_process(COMMAND ${EMULATOR} ${path} ${ARGN} WORKING_DIRECTORY ${DATA}
                    RESULT_VARIABLE status OUTPUT_VARIABLE ${from} ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${path} ${ARGN} exited ${status}:\n${${from}}\n${err}")
    endif()
  endforeach()
  if(installed STREQUAL "" OR NOT installed STREQUAL built)
    message(FATAL_ERROR "the installed ${program} ${ARGN} printed\n${installed}\nthe built one\n${built}")
  endif()
  set(output "${installed}" PARENT_SCOPE)
endfunction()

expect_as_built(fit --help)
if(NOT output MATCHES "^fit: .*usage: fit ")
  message(FATAL_ERROR "the installed fit --help printed:\n${output}")
endif()
expect_as_built(fit --degree 2 Pontius.txt)
if(NOT output MATCHES "Pontius.txt: 40 points, polynomial of degree 2")
  message(FATAL_ERROR "the installed fit did not fit Pontius.txt:\n${output}")
endif()
expect_as_built(det_rank matrix.txt)
expect_as_built(solve)

if(MAN_PAGES)
  foreach(program fit det_rank solve)
    if(NOT EXISTS ${WORK}/moved/share/man/man1/${program}.1.gz)
      message(FATAL_ERROR "no man page share/man/man1/${program}.1.gz was installed")
    endif()
  endforeach()
endif()
message(STATUS "the installed programs run from a moved prefix as built")
