# Builds the consumer program against a Velkora installed below PREFIX, with
# its libraries in PREFIX/LIBDIR, and runs it twice: built through
# find_package and built with the flags pkg-config gives. Where the C
# interface is installed too, the C consumer likewise (Velkora::velkora_c,
# velkora_c.pc). Needs WORK, CXX,
# PKG_CONFIG and, for cross builds, TOOLCHAIN, EMULATOR and WINDOWS set by
# the including script; SYSROOT for a tree installed for /usr below it.
set(consumer_source ${CMAKE_CURRENT_LIST_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

# Runs a consumer program and expects its word that all went well.
function(expect_ok program prefix)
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

function(consume prefix libdir)
  set(toolchain_args "")
  if(TOOLCHAIN)
    # A cross build looks for target packages only under its root paths.
    set(toolchain_args --toolchain ${TOOLCHAIN} "-DCMAKE_FIND_ROOT_PATH=${prefix}")
  endif()
  set(exe "")
  if(WINDOWS)
    set(exe .exe)
  endif()

  run(${CMAKE_COMMAND} -S ${consumer_source} -B ${WORK}/cmake -DCMAKE_PREFIX_PATH=${prefix}
      ${toolchain_args})
  run(${CMAKE_COMMAND} --build ${WORK}/cmake)
  expect_ok(${WORK}/cmake/consumer${exe} ${prefix})
  set(c_interface FALSE)
  if(EXISTS ${prefix}/include/velkora_c.h)
    set(c_interface TRUE)
    expect_ok(${WORK}/cmake/c_consumer${exe} ${prefix})
  endif()

  # Only this prefix's pkg-config folder, none of the system's.
  set(pc ${prefix}/${libdir}/pkgconfig)
  set(pc_env PKG_CONFIG_PATH=${pc} PKG_CONFIG_LIBDIR=${pc})
  if(SYSROOT)
    # A tree installed for the prefix /usr (DESTDIR, unpacked packages),
    # whose .pc files name /usr: read below its root SYSROOT, as a cross
    # build reads a target's system, system folders included.
    list(APPEND pc_env PKG_CONFIG_SYSROOT_DIR=${SYSROOT} PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1
                       PKG_CONFIG_ALLOW_SYSTEM_LIBS=1)
  endif()
  run(${CMAKE_COMMAND} -E env ${pc_env} ${PKG_CONFIG} --cflags --libs velkora)
  string(STRIP "${output}" flags)
  # The folders it names are this prefix's own, however they are spelled.
  foreach(pair "-I=include" "-L=${libdir}")
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 option)
    list(GET pair 1 dir)
    string(REGEX MATCH "${option}[^ ]+" given "${flags}")
    string(SUBSTRING "${given}" 2 -1 given)
    file(REAL_PATH "${given}" given)
    file(REAL_PATH "${prefix}/${dir}" wanted)
    if(NOT given STREQUAL wanted)
      message(FATAL_ERROR "pkg-config gives '${flags}': ${option} names ${given}, not ${wanted}")
    endif()
  endforeach()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  file(MAKE_DIRECTORY ${WORK}/pkg-config)
  set(program ${WORK}/pkg-config/consumer${exe})
  set(rpath "")
  if(NOT WINDOWS)
    set(rpath -Wl,-rpath,${prefix}/${libdir})
  endif()
  run(${CXX} -std=c++17 ${consumer_source}/main.cpp ${flags} ${rpath} -o ${program})
  expect_ok(${program} ${prefix})

  if(c_interface)
    run(${CMAKE_COMMAND} -E env ${pc_env} ${PKG_CONFIG} --cflags --libs velkora_c)
    string(STRIP "${output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(program ${WORK}/pkg-config/c_consumer${exe})
    run(${CXX} -x c -std=c99 ${consumer_source}/main.c -x none ${flags} ${rpath} -o ${program})
    expect_ok(${program} ${prefix})
  endif()
endfunction()
