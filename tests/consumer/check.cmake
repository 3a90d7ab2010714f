# Installs a built Velkora into a fresh prefix, then builds and runs the
# consumer program against it twice: through find_package and through
# pkg-config. Run as
#   cmake -DBUILD_DIR=... -DWORK=... -DCXX=... -DPKG_CONFIG=...
#         [-DTOOLCHAIN=... -DEMULATOR=wine -DWINDOWS=1] -P check.cmake
set(source ${CMAKE_CURRENT_LIST_DIR})
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

# Runs a consumer program and expects its word that all went well.
function(expect_ok program)
  if(WINDOWS)
    get_filename_component(dir ${program} DIRECTORY)
    file(GLOB dlls ${prefix}/bin/*.dll)
    file(COPY ${dlls} DESTINATION ${dir})
  endif()
  run(${EMULATOR} ${program})
  if(NOT output MATCHES "consumer ok")
    message(FATAL_ERROR "${program} printed: ${output}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(toolchain_args "")
if(TOOLCHAIN)
  # A cross build looks for target packages only under its root paths.
  set(toolchain_args --toolchain ${TOOLCHAIN} "-DCMAKE_FIND_ROOT_PATH=${prefix}")
endif()
run(${CMAKE_COMMAND} -S ${source} -B ${WORK}/cmake -DCMAKE_PREFIX_PATH=${prefix} ${toolchain_args})
run(${CMAKE_COMMAND} --build ${WORK}/cmake)
if(WINDOWS)
  expect_ok(${WORK}/cmake/consumer.exe)
else()
  expect_ok(${WORK}/cmake/consumer)
endif()

run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/lib/pkgconfig PKG_CONFIG_LIBDIR=${prefix}/lib/pkgconfig
    ${PKG_CONFIG} --cflags --libs velkora)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
file(MAKE_DIRECTORY ${WORK}/pkg-config)
if(WINDOWS)
  set(program ${WORK}/pkg-config/consumer.exe)
  run(${CXX} -std=c++17 ${source}/main.cpp ${flags} -o ${program})
else()
  set(program ${WORK}/pkg-config/consumer)
  run(${CXX} -std=c++17 ${source}/main.cpp ${flags} -Wl,-rpath,${prefix}/lib -o ${program})
endif()
expect_ok(${program})
message(STATUS "the installed package serves find_package and pkg-config")
