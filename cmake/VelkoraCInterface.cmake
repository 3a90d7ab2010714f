# velkora_c, the C interface module (include/velkora_c.h): the library's
# sources compiled once more, with VELKORA_NO_EXPORTS so that this module
# exports its nineteen C functions alone (Velkora_d keeps its twenty C++ entry
# points), linked with the process heap and the translation layer of
# src/c_interface. It needs no other module of Velkora's: one file to ship
# beside a C, C#, Python, VBA, Delphi or Rust program. On Windows the Visual
# C++ flavour's tool chains build it (it imports msvcrt.dll alone).
#
# Installed in two components of its own, CRuntime (the module) and
# CDevelopment (header, import library or link-time name, the CMake target
# Velkora::velkora_c and velkora_c.pc, the other languages' declarations),
# which the Debian packages libvelkora-c0 and libvelkora-c-dev hold, and
# scripts/build-windows puts in folders of their own.
#
# The fit program is a client of the module: where the examples are built and
# VELKORA_BUILD_C_INTERFACE is off, the module is built for it and for the
# tests alone, neither installed nor tested by the other languages' callers.
# In the MinGW flavour (whose callers use the Visual C++ flavour's module)
# the programs take its objects, velkora_c_core, statically instead
# (cmake/VelkoraPrograms.cmake).
add_library(velkora_c_core OBJECT ${velkora_core_sources})
velkora_library_target(velkora_c_core)
target_compile_definitions(velkora_c_core PRIVATE VELKORA_NO_EXPORTS)
set_target_properties(velkora_c_core PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(velkora_c SHARED src/c_interface/velkora_c.cpp $<TARGET_OBJECTS:velkora_c_core>
                             src/core/heap.cpp)
add_library(Velkora::velkora_c ALIAS velkora_c)
# The C++ side of the module: C++17 and warnings for its own sources only;
# its users see a C header and need nothing of it.
target_compile_features(velkora_c PRIVATE cxx_std_17)
target_include_directories(velkora_c
  PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
  PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(velkora_c PRIVATE VELKORA_NO_EXPORTS VELKORA_C_BUILDING
                                             VELKORA_VERSION_NUMBER=${velkora_version_number})
set_target_properties(velkora_c PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
velkora_warnings(velkora_c)
if(WIN32)
  # Plain export names from the .def file, velkora_c.lib beside the module.
  target_sources(velkora_c PRIVATE src/c_interface/velkora_c.def)
  set_target_properties(velkora_c PROPERTIES PREFIX "" IMPORT_PREFIX ""
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  if(VELKORA_MSVC_ABI)
    velkora_msvc_image(velkora_c module)
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit MinGW: the linker finds each decorated function from its plain
    # name in the .def file (as intended: no warning), but its import
    # library would then name the plain symbols, which the callers of the
    # header, calling _velkora_det@12, do not find. dlltool makes it again
    # from the decorated names, taken from the header's declarations (an
    # int or a pointer takes 4 bytes of the stack, a double 8), importing
    # the plain ones (-k).
    target_link_options(velkora_c PRIVATE -Wl,--enable-stdcall-fixup)
    file(READ ${PROJECT_SOURCE_DIR}/include/velkora_c.h header)
    string(REGEX MATCHALL "VELKORA_C_CALL velkora_[a-z_]+\\([^)]*\\)" declarations "${header}")
    set(exports "")
    foreach(declaration IN LISTS declarations)
      string(REGEX MATCH "velkora_[a-z_]+" name "${declaration}")
      string(REGEX REPLACE "^[^(]*\\(|\\)$" "" parameters "${declaration}")
      string(REGEX REPLACE "[ \n]+" " " parameters "${parameters}")
      string(REPLACE "," ";" parameters "${parameters}")
      set(bytes 0)
      foreach(parameter IN LISTS parameters)
        if(parameter MATCHES "^ *double [a-z_]+ *$")
          math(EXPR bytes "${bytes} + 8")
        elseif(NOT parameter MATCHES "^ *void *$")
          math(EXPR bytes "${bytes} + 4")
        endif()
      endforeach()
      string(APPEND exports "${name}@${bytes}\n")
    endforeach()
    set(decorated ${PROJECT_BINARY_DIR}/velkora_c_decorated.def)
    file(WRITE ${decorated} "LIBRARY velkora_c.dll\nEXPORTS\n${exports}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/velkora_c.h)
    add_custom_command(TARGET velkora_c POST_BUILD
      COMMAND ${CMAKE_DLLTOOL} -k -d ${decorated} -l $<TARGET_LINKER_FILE:velkora_c>
      VERBATIM)
  endif()
endif()

if(NOT VELKORA_BUILD_C_INTERFACE OR NOT VELKORA_INSTALL)
  return()
endif()
install(TARGETS velkora_c EXPORT VelkoraCTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT CRuntime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT CRuntime
          NAMELINK_COMPONENT CDevelopment
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT CDevelopment)
install(FILES include/velkora_c.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT CDevelopment)
# The CMake target Velkora::velkora_c (VelkoraConfig.cmake includes it when
# it is installed) and velkora_c.pc, as for Velkora_d, in every installation.
install(EXPORT VelkoraCTargets NAMESPACE Velkora:: DESTINATION ${VELKORA_CMAKE_DIR}
        COMPONENT CDevelopment)
configure_file(cmake/velkora_c.pc.in ${PROJECT_BINARY_DIR}/velkora_c.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkora_c.pc DESTINATION ${VELKORA_PC_DIR} COMPONENT CDevelopment)
# A Windows folder of velkora_c stands alone: it carries the package's
# config files too (the same files as the C++ module's; the MinGW folders
# get both). On Linux the C development package depends on the C++ one,
# which holds them.
if(WIN32)
  install(FILES ${VELKORA_CONFIG_FILES} DESTINATION ${VELKORA_CMAKE_DIR} COMPONENT CDevelopment)
endif()

# The other languages' declarations and how each language calls the module:
# at the top of a Windows folder, as its LINKING.txt is; in the shared data
# folder elsewhere.
if(WIN32)
  set(velkora_c_docs .)
else()
  set(velkora_c_docs ${CMAKE_INSTALL_DATADIR}/velkora)
endif()
install(DIRECTORY bindings/ DESTINATION ${velkora_c_docs}/bindings COMPONENT CDevelopment)
install(FILES docs/c-interface.txt DESTINATION ${velkora_c_docs} RENAME LINKING-C.txt
        COMPONENT CDevelopment)
