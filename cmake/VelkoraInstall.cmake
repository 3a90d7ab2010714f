# Install rules: the headers (Velkora.h, velkora/matrix.hpp), the library, a
# CMake package (find_package(Velkora CONFIG) then Velkora::Velkora) and a
# pkg-config file (velkora.pc). Every installed file finds the others relative to itself, so
# the installed tree can be moved; only folders given as absolute paths are
# written as they are. Three components: Runtime (the shared library and, on
# Windows, the run-time DLLs), Development (everything a build needs) and
# Licence (the licence text). With VELKORA_INSTALL off (the default in a
# project that takes Velkora in) only GNUInstallDirs' folders are named, for
# the programs' run path; no rule is written.
include(GNUInstallDirs)
if(NOT VELKORA_INSTALL)
  return()
endif()
include(CMakePackageConfigHelpers)

set(VELKORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velkora)
set(VELKORA_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS Velkora EXPORT VelkoraTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
          NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/Velkora.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(FILES include/velkora/matrix.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velkora
        COMPONENT Development)

# The CMake package and velkora.pc, in every installation: Linux, both
# Windows flavours (Velkora::Velkora names the module and its import
# library, libVelkora_d.dll.a or Velkora_d.lib). VelkoraConfig.cmake takes
# in whichever of Velkora::Velkora and Velkora::velkora_c is installed
# beside it: the Windows folders of velkora_c carry it too
# (cmake/VelkoraCInterface.cmake).
install(EXPORT VelkoraTargets NAMESPACE Velkora:: DESTINATION ${VELKORA_CMAKE_DIR}
        COMPONENT Development)
configure_package_config_file(cmake/VelkoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VelkoraConfig.cmake INSTALL_DESTINATION ${VELKORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelkoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
set(VELKORA_CONFIG_FILES ${PROJECT_BINARY_DIR}/VelkoraConfig.cmake ${PROJECT_BINARY_DIR}/VelkoraConfigVersion.cmake)
install(FILES ${VELKORA_CONFIG_FILES} DESTINATION ${VELKORA_CMAKE_DIR} COMPONENT Development)

# velkora.pc: the prefix is as many folders above the pkg-config folder as
# that folder lies below the prefix (lib/pkgconfig: two; a multiarch
# lib/x86_64-linux-gnu/pkgconfig: three), so that a moved tree still
# finds itself. The prefix /usr is written as it is: it is the
# distribution's (the Debian packages), whose files never move, and
# pkg-config leaves out its system folders -I/usr/include and
# -L/usr/lib/<triplet> only when they are spelled so.
if(IS_ABSOLUTE "${VELKORA_PC_DIR}" OR CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(VELKORA_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH up /${VELKORA_PC_DIR} /)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(VELKORA_PC_PREFIX "\${pcfiledir}/${up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(VELKORA_PC_${dir} ${CMAKE_INSTALL_${dir}})
  else()
    set(VELKORA_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(cmake/velkora.pc.in ${PROJECT_BINARY_DIR}/velkora.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/velkora.pc DESTINATION ${VELKORA_PC_DIR} COMPONENT Development)

# The licence, in every installation of the library: beside LINKING.txt in a
# Windows folder, in the documentation folder elsewhere. (The Debian packages
# carry it in their copyright files, cmake/VelkoraPackage.cmake.)
if(WIN32)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT Licence)
else()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Licence)
endif()

# Each Windows folder's linking notes, LINKING.txt, made for its flavour and
# bitness from the flavour's template (cmake/WindowsLinking.cmake); the MinGW
# flavour's folder also holds the compiler's run-time DLLs and their licences.
if(WIN32)
  if(NOT VELKORA_MSVC_ABI)
    install(FILES ${VELKORA_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    install(DIRECTORY ${VELKORA_RUNTIME_LICENCES}/ DESTINATION licences COMPONENT Runtime)
  endif()
  include(${PROJECT_SOURCE_DIR}/cmake/WindowsLinking.cmake)
  velkora_windows_linking(${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/LINKING.txt)
  install(FILES ${PROJECT_BINARY_DIR}/LINKING.txt DESTINATION . COMPONENT Development)
endif()
