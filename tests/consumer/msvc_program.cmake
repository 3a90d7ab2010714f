# What a program needs with the Visual C++ flavour's tool chain files
# (cmake/i686-pc-windows-msvc-clang.cmake, cmake/x86_64-pc-windows-msvc-clang.cmake),
# which bring nothing of Microsoft's: the start-up code of cmake/msvc/startup
# and msvcrt.dll's import library, made from cmake/msvc/imports/msvcrt.def
# (64-bit: its names without the 32-bit @N), as Velkora's own programs have
# them (cmake/VelkoraMsvcAbi.cmake); no C++ standard library, so the C++
# consumer uses CMatrix alone (VELKORA_CORE_ONLY).
set(consumer_msvcrt ${CMAKE_CURRENT_BINARY_DIR}/msvcrt.lib)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(READ ${VELKORA_MSVC_DIR}/imports/msvcrt.def names)
  string(REGEX REPLACE "@[0-9]+" "" names "${names}")
  set(def ${CMAKE_CURRENT_BINARY_DIR}/msvcrt-x64.def)
  file(WRITE ${def} "${names}")
  set(machine -m i386:x86-64)
else()
  set(def ${VELKORA_MSVC_DIR}/imports/msvcrt.def)
  set(machine -m i386 -k)
endif()
add_custom_command(OUTPUT ${consumer_msvcrt} COMMAND ${VELKORA_DLLTOOL} ${machine} -d ${def} -l ${consumer_msvcrt}
                   DEPENDS ${def} VERBATIM)
add_custom_target(consumer_msvcrt DEPENDS ${consumer_msvcrt})
add_library(consumer_startup OBJECT ${VELKORA_MSVC_DIR}/startup/image.cpp
                                    ${VELKORA_MSVC_DIR}/startup/program_entry.cpp)

function(consumer_msvc_program target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:consumer_startup>)
  add_dependencies(${target} consumer_msvcrt)
  target_link_libraries(${target} PRIVATE ${consumer_msvcrt})
  target_compile_definitions(${target} PRIVATE VELKORA_CORE_ONLY)
endfunction()
