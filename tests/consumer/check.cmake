# Installs a built Velkora into a fresh prefix, then builds and runs the
# consumer program against it twice: through find_package and through
# pkg-config. Run as
#   cmake -DBUILD_DIR=... -DLIBDIR=lib -DWORK=... -DCXX=... -DPKG_CONFIG=...
#         [-DTOOLCHAIN=... -DEMULATOR=wine -DWINDOWS=1] -P check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
consume(${prefix} ${LIBDIR})
message(STATUS "the installed package serves find_package and pkg-config")
