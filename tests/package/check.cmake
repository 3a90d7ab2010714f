# The library and the C interface module as Debian installs them. Configures
# and builds Velkora for the prefix /usr, whose library folder is the
# multiarch lib/<triplet>; installs it with DESTDIR into a scratch root and
# builds the consumers against that; then makes the Debian packages with
# cpack, checks their metadata and contents, has lintian find no error in
# them (when it is installed), unpacks all four into a second scratch root
# and builds the consumers against them, and has pkg-config read their .pc
# files as on the machine they are installed on. Run as
#   cmake -DSOURCE_DIR=... -DWORK=... -DCXX=... -DPKG_CONFIG=... -DCPACK=...
#         -DDPKG_DEB=... -DVERSION=... [-DLINTIAN=lintian] -P check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../consumer/consume.cmake)
file(REMOVE_RECURSE ${WORK})
set(build ${WORK}/build)

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -DCMAKE_INSTALL_PREFIX=/usr
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DVELKORA_BUILD_TESTS=OFF -DVELKORA_BUILD_EXAMPLES=ON)
load_cache(${build} READ_WITH_PREFIX cache_ CMAKE_INSTALL_LIBDIR)
set(libdir ${cache_CMAKE_INSTALL_LIBDIR})
if(NOT libdir MATCHES "^lib/[^/]+$")
  message(FATAL_ERROR "the prefix /usr gave the library folder '${libdir}', not lib/<triplet>")
endif()
run(${CMAKE_COMMAND} --build ${build} -j 4)

# As a distribution's build installs: DESTDIR above the configured prefix.
run(${CMAKE_COMMAND} -E env DESTDIR=${WORK}/destdir ${CMAKE_COMMAND} --install ${build})
set(WORK_ROOT ${WORK})
set(WORK ${WORK_ROOT}/destdir-consumer)
set(SYSROOT ${WORK_ROOT}/destdir)
consume(${WORK_ROOT}/destdir/usr ${libdir})

# The packages and what they say of themselves.
execute_process(COMMAND ${CPACK} -G DEB WORKING_DIRECTORY ${build}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" major "${VERSION}")
set(runtime ${build}/libvelkora-d${major}_${VERSION}-1_${arch}.deb)
set(development ${build}/libvelkora-dev_${VERSION}-1_${arch}.deb)
set(c_runtime ${build}/libvelkora-c${major}_${VERSION}-1_${arch}.deb)
set(c_development ${build}/libvelkora-c-dev_${VERSION}-1_${arch}.deb)

# Each field of a package's control file must match its pattern.
function(expect_control deb)
  run(${DPKG_DEB} -I ${deb})
  set(control "${output}")
  list(LENGTH ARGN n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARGN ${i} field)
    list(GET ARGN ${j} pattern)
    if(NOT control MATCHES "\n ${field}: ${pattern}\n")
      message(FATAL_ERROR "${deb}: ${field} does not match '${pattern}':\n${control}")
    endif()
  endforeach()
endfunction()

# Each package holds exactly the given paths (symbolic links as "name -> target").
function(expect_contents deb)
  run(${DPKG_DEB} -c ${deb})
  string(REPLACE "\n" ";" lines "${output}")
  set(files "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[-l][^ ]* .* \\./(.+)$")
      list(APPEND files "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(SORT files)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT files STREQUAL expected)
    message(FATAL_ERROR "${deb} holds\n  ${files}\nnot\n  ${expected}")
  endif()
endfunction()

set(lib usr/${libdir})
set(version_re "${VERSION}-1")
string(REPLACE "." "\\." version_re "${version_re}")
# A runtime package: the shared library named after its SONAME, its
# documentation, what dpkg-shlibdeps finds it links (the C and C++
# run-times), the ldconfig trigger, a shlibs file.
function(expect_runtime deb package library)
  expect_control(${deb}
    Package "${package}" Version "${version_re}" Architecture "${arch}" Section libs
    Depends "(.*, )?libc6 \\(>= [0-9.]+\\)(, .*)?"
    Depends "(.*, )?libstdc\\+\\+6 \\(>= [0-9.]+\\)(, .*)?")
  set(doc usr/share/doc/${package})
  expect_contents(${deb} "${lib}/${library}.so.${major} -> ${library}.so.${VERSION}" "${lib}/${library}.so.${VERSION}"
    ${doc}/copyright ${doc}/changelog.Debian.gz)
  run(${DPKG_DEB} -I ${deb} triggers)
  if(NOT output STREQUAL "activate-noawait ldconfig\n")
    message(FATAL_ERROR "triggers of ${deb}: ${output}")
  endif()
  run(${DPKG_DEB} -I ${deb} shlibs)
  if(NOT output MATCHES "^${library} ${major} ${package} \\(>= ${version_re}\\)")
    message(FATAL_ERROR "shlibs of ${deb}: ${output}")
  endif()
endfunction()
expect_runtime(${runtime} libvelkora-d${major} libVelkora_d)

expect_control(${development}
  Package "libvelkora-dev" Version "${version_re}" Architecture "${arch}" Section libdevel
  Depends "libvelkora-d${major} \\(= ${version_re}\\)")
expect_contents(${development}
  usr/include/Velkora.h
  usr/include/velkora/matrix.hpp
  "${lib}/libVelkora_d.so -> libVelkora_d.so.${major}"
  ${lib}/pkgconfig/velkora.pc
  ${lib}/cmake/Velkora/VelkoraConfig.cmake
  ${lib}/cmake/Velkora/VelkoraConfigVersion.cmake
  ${lib}/cmake/Velkora/VelkoraTargets.cmake
  ${lib}/cmake/Velkora/VelkoraTargets-relwithdebinfo.cmake
  usr/share/doc/libvelkora-dev/copyright usr/share/doc/libvelkora-dev/changelog.Debian.gz)

expect_runtime(${c_runtime} libvelkora-c${major} libvelkora_c)
expect_control(${c_development}
  Package "libvelkora-c-dev" Version "${version_re}" Architecture "${arch}" Section libdevel
  Depends "libvelkora-c${major} \\(= ${version_re}\\), libvelkora-dev \\(= ${version_re}\\)")
set(share usr/share/velkora)
expect_contents(${c_development}
  usr/include/velkora_c.h
  "${lib}/libvelkora_c.so -> libvelkora_c.so.${major}"
  ${lib}/pkgconfig/velkora_c.pc
  ${lib}/cmake/Velkora/VelkoraCTargets.cmake
  ${lib}/cmake/Velkora/VelkoraCTargets-relwithdebinfo.cmake
  ${share}/LINKING-C.txt ${share}/bindings/VelkoraC.cs ${share}/bindings/velkora_c.bas
  ${share}/bindings/velkora_c.pas ${share}/bindings/velkora_c.rs
  usr/share/doc/libvelkora-c-dev/copyright usr/share/doc/libvelkora-c-dev/changelog.Debian.gz)

# What Debian's own checker says: no error (its warnings are in the output).
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} ${runtime} ${development} ${c_runtime} ${c_development}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "lintian:\n${out}")
  if(out MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian finds errors in the packages:\n${out}${err}")
  endif()
else()
  message(STATUS "lintian is not installed: the packages were not checked by it")
endif()

# All four unpacked into one root, used as an installed system would be.
set(root ${WORK_ROOT}/root)
foreach(deb ${runtime} ${development} ${c_runtime} ${c_development})
  run(${DPKG_DEB} -x ${deb} ${root})
endforeach()
set(WORK ${WORK_ROOT}/package-consumer)
set(SYSROOT ${root})
consume(${root}/usr ${libdir})

# The .pc files as pkg-config reads them on the machine the packages are
# installed on: the system's own folders, spelled as such (so that
# pkg-config leaves them out), no path through the pkg-config folder.
foreach(pair "velkora=-lVelkora_d" "velkora_c=-lvelkora_c")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 library)
  set(pc ${root}/${lib}/pkgconfig)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc} PKG_CONFIG_LIBDIR=${pc} PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1
      PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 ${PKG_CONFIG} --cflags --libs ${name})
  string(STRIP "${output}" all)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc} PKG_CONFIG_LIBDIR=${pc} ${PKG_CONFIG} --cflags ${name})
  string(STRIP "${output}" cflags)
  if(NOT all STREQUAL "-I/usr/include -L/usr/${libdir} ${library}" OR NOT cflags STREQUAL "")
    message(FATAL_ERROR "${name}.pc of the packages gives '${all}' (with the system folders), "
                        "'${cflags}' (without), not '-I/usr/include -L/usr/${libdir} ${library}' and ''")
  endif()
endforeach()
message(STATUS "the Debian packages install, describe themselves and serve find_package and pkg-config")

# velkora-tools: the three programs and their man pages, depending on the two
# runtime packages exactly; unpacked with them alone into a root of their
# own, its fit runs (the libraries found in that root) and fits Pontius as
# the program of the build does.
set(tools ${build}/velkora-tools_${VERSION}-1_${arch}.deb)
expect_control(${tools}
  Package "velkora-tools" Version "${version_re}" Architecture "${arch}" Section math
  Depends "libvelkora-d${major} \\(= ${version_re}\\), libvelkora-c${major} \\(= ${version_re}\\), .*libc6 \\(>= [0-9.]+\\).*"
  Depends "(.*, )?libstdc\\+\\+6 \\(>= [0-9.]+\\)(, .*)?")
set(man usr/share/man/man1)
expect_contents(${tools} usr/bin/fit usr/bin/det_rank usr/bin/solve
  ${man}/fit.1.gz ${man}/det_rank.1.gz ${man}/solve.1.gz
  usr/share/doc/velkora-tools/copyright usr/share/doc/velkora-tools/changelog.Debian.gz)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} ${tools} OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "lintian on velkora-tools:\n${out}")
  if(out MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian finds errors or warnings in velkora-tools:\n${out}${err}")
  endif()
endif()
set(tools_root ${WORK_ROOT}/tools-root)
foreach(deb ${runtime} ${c_runtime} ${tools})
  run(${DPKG_DEB} -x ${deb} ${tools_root})
endforeach()
set(installed ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${tools_root}/${lib} ${tools_root}/usr/bin)
run(${installed}/fit --help)
if(NOT output MATCHES "^fit: .*usage: fit ")
  message(FATAL_ERROR "the packaged fit --help printed:\n${output}")
endif()
foreach(program fit det_rank solve)
  execute_process(COMMAND gzip -dc ${tools_root}/${man}/${program}.1.gz OUTPUT_VARIABLE page)
  string(TOUPPER ${program} upper)
  if(NOT page MATCHES "\n\\.TH ${upper} \"1\"" OR NOT page MATCHES "\n${program} \\\\- ")
    message(FATAL_ERROR "the man page of ${program} lacks its header or its NAME line:\n${page}")
  endif()
endforeach()
set(pontius ${SOURCE_DIR}/examples/data/Pontius.txt)
run(${installed}/fit --json --points --degree 2 ${pontius})
set(packaged "${output}")
run(${build}/examples/fit --json --points --degree 2 ${pontius})
if(NOT packaged STREQUAL output)
  message(FATAL_ERROR "the packaged fit printed\n${packaged}\nthe built one\n${output}")
endif()
message(STATUS "velkora-tools installs working programs with their man pages")
