# Builds the consumer program in a project that takes Velkora's source tree
# in by add_subdirectory, and runs it. Run as
#   cmake -DSOURCE_DIR=... -DWORK=... -DCXX=...
#         [-DTOOLCHAIN=... -DEMULATOR=wine -DWINDOWS=1] -P subdirectory.cmake
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)
file(REMOVE_RECURSE ${WORK})

set(toolchain_args "")
if(TOOLCHAIN)
  set(toolchain_args --toolchain ${TOOLCHAIN})
endif()
set(exe "")
if(WINDOWS)
  set(exe .exe)
endif()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subdirectory -B ${WORK}
    -DCMAKE_CXX_COMPILER=${CXX} -DVELKORA_SOURCE_DIR=${SOURCE_DIR} ${toolchain_args})
# Velkora's packaging stays its own build's: no CPack set up for this one.
if(EXISTS ${WORK}/CPackConfig.cmake)
  message(FATAL_ERROR "Velkora set up CPack for the project that takes it in")
endif()
run(${CMAKE_COMMAND} --build ${WORK} --parallel 4)
# Nor its install rules (VELKORA_INSTALL is off below the top level): the
# project, which installs nothing of its own, installs nothing at all.
run(${CMAKE_COMMAND} --install ${WORK} --prefix ${WORK}/prefix)
file(GLOB_RECURSE installed ${WORK}/prefix/*)
if(installed)
  message(FATAL_ERROR "the project that takes Velkora in installs Velkora's files: ${installed}")
endif()
# The module and, for Windows, its run-time DLLs are in Velkora's bin folder.
expect_ok(${WORK}/consumer${exe} ${WORK}/velkora)
message(STATUS "the source tree serves add_subdirectory")
