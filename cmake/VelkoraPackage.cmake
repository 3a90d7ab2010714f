# Debian packages (cpack -G DEB), one per install component:
#   libvelkora-d0    the shared library, named after its SONAME libVelkora_d.so.0,
#                    depending on what dpkg-shlibdeps finds it links
#   libvelkora-dev   the header, the link-time name libVelkora_d.so, the CMake
#                    package and velkora.pc, depending on the exact runtime
# and, with the C interface:
#   libvelkora-c0    the C interface module, libvelkora_c.so.0
#   libvelkora-c-dev velkora_c.h, libvelkora_c.so, Velkora::velkora_c (in the
#                    CMake package, hence depending on libvelkora-dev too),
#                    velkora_c.pc, the other languages' declarations
# and, with the programs:
#   velkora-tools    fit, det_rank and solve, with their man pages
# Each carries what Debian asks of every package in /usr/share/doc/<package>:
# the machine-readable copyright file (the licence) and the Debian changelog;
# the library is stripped, and the runtime activates the ldconfig trigger.
# Configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the library goes to the
# multiarch folder (lib/<triplet>) as Debian's own libraries do.
set(CPACK_PACKAGE_NAME velkora)
set(CPACK_PACKAGE_VENDOR "The Velkora developers")
# The Maintainer field: the project, at its developers' address. Whoever
# builds packages of their own for a distribution puts their name here.
set(VELKORA_PACKAGE_CONTACT "The Velkora developers <developers@velkora.org>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VELKORA_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_COMPONENTS_ALL Runtime Development)
if(VELKORA_BUILD_C_INTERFACE)
  list(APPEND CPACK_COMPONENTS_ALL CRuntime CDevelopment)
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Binaries as Debian ships them: stripped of their debugging information.
set(CPACK_STRIP_FILES ON)

# What every package's description says first, then what the package holds.
set(velkora_deb_about "Velkora is a small C++17 library of dense matrices of doubles: sums,
products, transposes, determinants, ranks, linear systems solved by
Gaussian elimination, and least-squares polynomial fits, every result
computed in one fixed order of double operations.")

set(VELKORA_DEB_RUNTIME libvelkora-d${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VELKORA_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# A shlibs file and the ldconfig trigger, as for every Debian library.
# (CPack also writes a postinst and a postrm that run ldconfig, for every
# library below /usr/lib; the trigger makes them redundant, not wrong.)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "${velkora_deb_about}
This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelkora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${VELKORA_DEB_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "${velkora_deb_about}
This package holds the headers, the CMake package and the pkg-config file.")

set(VELKORA_DEB_C_RUNTIME libvelkora-c${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_CRUNTIME_PACKAGE_NAME ${VELKORA_DEB_C_RUNTIME})
set(CPACK_DEBIAN_CRUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CRUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_COMPONENT_CRUNTIME_DESCRIPTION
    "${velkora_deb_about}
This package holds velkora_c, the C interface module, for C, C#, Python,
Delphi and Rust programs.")
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_NAME libvelkora-c-dev)
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_DEPENDS
    "${VELKORA_DEB_C_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), libvelkora-dev (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_CDEVELOPMENT_DESCRIPTION
    "${velkora_deb_about}
This package holds the C interface's header, its CMake target and
pkg-config file, and the declarations for C#, VBA, Delphi and Rust.")

# velkora-tools: the programs fit, det_rank and solve in /usr/bin, with
# their man pages (component Programs, cmake/VelkoraPrograms.cmake). They
# link the two runtime packages' libraries, which dpkg-shlibdeps finds in
# the build folder but knows no package of: their dependencies are written
# out, exact as those of the -dev packages.
if(VELKORA_BUILD_EXAMPLES AND VELKORA_INSTALL_PROGRAMS)
  list(APPEND CPACK_COMPONENTS_ALL Programs)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME velkora-tools)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS
      "${VELKORA_DEB_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), ${VELKORA_DEB_C_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
  set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
      "${velkora_deb_about}
This package holds three programs built on it: fit, which fits a
least-squares polynomial to measured points and reports its coefficients
with their standard errors (as text, JSON or an SVG plot); det_rank, the
determinant and rank of a matrix read from a file; and solve, a worked
linear system.")
endif()

# The copyright file and the changelog of each package. Only a component's
# own installation (cpack's) installs them: an installation of the whole
# project puts the licence in its documentation folder instead.
set(debian_changelog ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
execute_process(COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
                OUTPUT_FILE ${debian_changelog} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the Debian changelog")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${debian_changelog}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
