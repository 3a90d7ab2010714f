# Installs the Visual C++ flavour into a fresh prefix, checks that it holds
# what its LINKING.txt lists (and so no run-time DLL), then compiles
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
expect_folder_as_listed(${prefix})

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
