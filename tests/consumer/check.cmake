# Installs a built Velkora into a fresh prefix (for Windows, checks that it
# holds what its LINKING.txt lists), then builds and runs the consumer
# program against it twice: through find_package and through pkg-config. Run as
#   cmake -DBUILD_DIR=... -DLIBDIR=lib -DWORK=... -DCXX=... -DPKG_CONFIG=...
#         [-DTOOLCHAIN=... -DEMULATOR=wine -DWINDOWS=1] -P check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/consume.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})

if(WINDOWS)
  # Installed as scripts/build-windows fills the MinGW folders: stripped.
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip)
  expect_folder_as_listed(${prefix})
else()
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
endif()
consume(${prefix} ${LIBDIR})
message(STATUS "the installed package serves find_package and pkg-config")

# A Windows folder also as a project configured with the tool chain file
# reads its .pc file (pkg-config through CMake), as for every Windows folder.
if(WINDOWS)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_folder.cmake)
  consume_windows_folder(${prefix} ${TOOLCHAIN} ${WORK}/windows-folder "${EMULATOR}")
endif()
