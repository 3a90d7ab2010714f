# Installs the Visual C++ flavour into a fresh prefix, checks that it holds
# what the distribution folder promises (and no run-time DLL), then compiles
# and links the consumer program against the installed header and
# Velkora_d.lib the way a Visual C++ build does, and runs it beside the
# module. Run as
#   cmake -DBUILD_DIR=... -DWORK=... -DCXX=clang++ -DTARGET=... -DHEADERS=...
#         -DSTARTUP=a.obj|b.obj -DMSVCRT=... -DEMULATOR=wine -DSOURCE=... -P consumer.cmake
set(prefix ${WORK}/Velkora-msvc)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/app)

include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/Velkora_d.dll lib/Velkora_d.lib include/Velkora.h LINKING.txt)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installed module lacks ${file}")
  endif()
endforeach()
file(GLOB dlls ${prefix}/bin/*.dll)
if(NOT dlls STREQUAL "${prefix}/bin/Velkora_d.dll")
  message(FATAL_ERROR "bin/ must hold the module alone, not: ${dlls}")
endif()

string(REPLACE "|" ";" startup "${STARTUP}")
set(flags --target=${TARGET} -fms-compatibility-version=19.29 -std=c++17
          -msse2 -mfpmath=sse -ffp-contract=off -DVELKORA_CORE_ONLY)
run(${CXX} ${flags} -isystem ${HEADERS} -I ${prefix}/include -c ${SOURCE} -o ${WORK}/app/main.obj)
run(${CXX} --target=${TARGET} -fuse-ld=lld ${WORK}/app/main.obj ${startup}
    ${prefix}/lib/Velkora_d.lib ${MSVCRT} -Xlinker /nodefaultlib -Xlinker /entry:mainCRTStartup
    -o ${WORK}/app/consumer.exe)
file(COPY ${prefix}/bin/Velkora_d.dll DESTINATION ${WORK}/app)
run(${EMULATOR} ${WORK}/app/consumer.exe)
if(NOT output MATCHES "consumer ok")
  message(FATAL_ERROR "consumer.exe printed: ${output}")
endif()
message(STATUS "a program linked against the installed Velkora_d.lib runs")
