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
# Configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the library goes to the
# multiarch folder (lib/<triplet>) as Debian's own libraries do.
set(CPACK_PACKAGE_NAME velkora)
set(CPACK_PACKAGE_VENDOR "Velkora developers")
set(CPACK_PACKAGE_CONTACT "Velkora developers <velkora@localhost>")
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

set(VELKORA_DEB_RUNTIME libvelkora-d${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VELKORA_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# A shlibs file and the ldconfig trigger, as for every Debian library.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "Dense matrices of doubles, Gaussian elimination and polynomial fits: shared library")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelkora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${VELKORA_DEB_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "Dense matrices of doubles, Gaussian elimination and polynomial fits: header, CMake package, pkg-config file")

set(VELKORA_DEB_C_RUNTIME libvelkora-c${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_CRUNTIME_PACKAGE_NAME ${VELKORA_DEB_C_RUNTIME})
set(CPACK_DEBIAN_CRUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_CRUNTIME_DESCRIPTION
    "Dense matrices of doubles, Gaussian elimination and polynomial fits: C interface module")
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_NAME libvelkora-c-dev)
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_CDEVELOPMENT_PACKAGE_DEPENDS
    "${VELKORA_DEB_C_RUNTIME} (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), libvelkora-dev (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_CDEVELOPMENT_DESCRIPTION
    "Dense matrices of doubles, Gaussian elimination and polynomial fits: C header, pkg-config file, declarations for C#, VBA, Delphi, Rust")

include(CPack)
