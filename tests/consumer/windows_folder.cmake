# A Windows folder (as scripts/build-windows fills dist/) used as a Windows
# developer uses it: the folder holds what its notes list, then the consumer
# project of this folder is configured against it with one of the project's
# tool chain files, through the CMake package (find_package(Velkora
# CONFIG)) and through the .pc files (pkg-config's search path the folder's
# lib/pkgconfig alone); every program it builds runs beside the folder's
# DLLs under wine (wine64's own loader for 64-bit programs, so that a
# program that is killed fails). Where the folder holds Velkora.h, the C++
# consumer is built; where it holds velkora_c.h, the C consumer. Run as
#   cmake -DFOLDER=dist/Velkora-win64-msvc -DTOOLCHAIN=cmake/x86_64-pc-windows-msvc-clang.cmake
#         -DWORK=... [-DEMULATOR=...] [-DPKG_CONFIG=pkgconf] -P windows_folder.cmake
# or include it and call consume_windows_folder().
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)
set(windows_consumer_source ${CMAKE_CURRENT_LIST_DIR})

function(consume_windows_folder folder toolchain work emulator)
  get_filename_component(folder ${folder} ABSOLUTE)
  get_filename_component(toolchain ${toolchain} ABSOLUTE)
  set(notes "")
  set(programs "")
  if(EXISTS ${folder}/include/Velkora.h)
    list(APPEND notes LINKING.txt)
    list(APPEND programs consumer consumer_pc)
  endif()
  if(EXISTS ${folder}/include/velkora_c.h)
    list(APPEND notes LINKING-C.txt)
    list(APPEND programs c_consumer c_consumer_pc)
  endif()
  if(NOT programs)
    message(FATAL_ERROR "${folder} holds neither Velkora.h nor velkora_c.h")
  endif()
  expect_folder_as_listed(${folder} ${notes})

  if(NOT emulator)
    if(toolchain MATCHES "x86_64")
      find_program(wine_loader wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
    else()
      find_program(wine_loader wine REQUIRED)
    endif()
    set(emulator ${wine_loader})
  endif()
  if(PKG_CONFIG)
    set(pkg_config ${PKG_CONFIG})
  else()
    find_program(pkg_config_found NAMES pkg-config pkgconf REQUIRED)
    set(pkg_config ${pkg_config_found})
  endif()

  file(REMOVE_RECURSE ${work})
  set(pc ${folder}/lib/pkgconfig)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc} PKG_CONFIG_LIBDIR=${pc}
      ${CMAKE_COMMAND} -S ${windows_consumer_source} -B ${work}/build --toolchain ${toolchain}
      -DCMAKE_PREFIX_PATH=${folder} -DCMAKE_FIND_ROOT_PATH=${folder} -DCONSUMER_PKG_CONFIG=ON
      -DPKG_CONFIG_EXECUTABLE=${pkg_config} -DCMAKE_BUILD_TYPE=Release)
  run(${CMAKE_COMMAND} --build ${work}/build)

  # Each program in a folder of its own with the folder's DLLs, as a user
  # puts them.
  file(GLOB dlls ${folder}/bin/*.dll)
  foreach(program IN LISTS programs)
    set(exe ${work}/build/${program}.exe)
    if(NOT EXISTS ${exe})
      message(FATAL_ERROR "the consumer project built no ${program}.exe against ${folder}")
    endif()
    set(dir ${work}/run/${program})
    file(MAKE_DIRECTORY ${dir})
    file(COPY ${exe} ${dlls} DESTINATION ${dir})
    run(${emulator} ${dir}/${program}.exe)
    if(NOT output MATCHES "consumer ok")
      message(FATAL_ERROR "${program}.exe, built against ${folder}, printed: ${output}")
    endif()
  endforeach()
  string(JOIN ", " built ${programs})
  get_filename_component(name ${toolchain} NAME)
  message(STATUS "${folder} with ${name}: ${built} run under ${emulator}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED FOLDER)
  consume_windows_folder(${FOLDER} ${TOOLCHAIN} ${WORK} "${EMULATOR}")
endif()
