# Runs a program and checks its exit status and what it printed. Run as
#   cmake -DNAME=test -DPROGRAM=... [-DEMULATOR=wine] [-DARGS=a@@b] [-DINPUT=file] [-DWORKDIR=dir]
#         [-DEXIT=0|nonzero|N] [-DOUTPUT=regex@@regex] [-DERROR=regex]
#         [-DEXPECTED_OUTPUT=file] [-DOUTPUT_LACKS=regex] [-DNO_OUTPUT=ON] [-DNO_ERROR=ON]
#         [-DSTDOUT=file] [-DCLOSED_PIPE=ON] [-DMEMORY_LIMIT=kB] [-DFILE_SIZE_LIMIT=blocks]
#         [-DFILE=path [-DFILE_MATCH=regex@@regex] [-DFILE_LACKS=regex] [-DFILE_MAX_BYTES=n]]
#         [-DABSENT=path] [-DCOPY=from@@to]
#         [-DCHECK_FORMAT=check_format [-DOUTPUT_FORMAT=json|xml] [-DFILE_FORMAT=json|xml]]
#         -P run_program.cmake
# Lists are separated by @@, since a test command splits arguments at ';'.
#   NAME          the test's name, for the files it leaves to look at
#   OUTPUT        regexes that must each match standard output
#   ERROR         a regex that must match standard error
#   EXPECTED_OUTPUT  a file that standard output must equal (line ends aside)
#   OUTPUT_LACKS  a regex that must not match standard output
#   NO_OUTPUT, NO_ERROR  standard output, standard error must be empty
#   STDOUT        send standard output to this file (for instance /dev/full)
#   CLOSED_PIPE   run with SIGPIPE ignored, standard output into a pipe whose
#                 reader leaves after one byte (needs a POSIX shell and head)
#   MEMORY_LIMIT  run with at most this much address space (ulimit -v; needs
#                 a POSIX shell, and no sanitizer or emulator)
#   FILE_SIZE_LIMIT  run with files limited to this many blocks (ulimit -f;
#                 needs a POSIX shell, and no emulator)
#   FILE          a file the program must write; FILE_MATCH regexes must each
#                 match it, FILE_LACKS must not, and it may hold at most
#                 FILE_MAX_BYTES bytes
#   ABSENT        a file the program must not leave behind (a glob)
#   COPY          copy a file to the path given before running; in that path
#                 and in ARGS, {SOH} and {FF} stand for the bytes 0x01 and
#                 0xFF, which no test command line can carry
#   CHECK_FORMAT  the check_format tool, which checks that standard output
#                 (OUTPUT_FORMAT) or FILE (FILE_FORMAT) is valid JSON or XML
foreach(list ARGS OUTPUT FILE_MATCH)
  if(DEFINED ${list})
    string(REPLACE "@@" ";" ${list} "${${list}}")
  endif()
endforeach()
foreach(path IN ITEMS ${FILE} ${ABSENT})
  file(REMOVE ${path})
endforeach()
string(ASCII 1 soh)
string(ASCII 255 ff)
foreach(list ARGS COPY)
  if(DEFINED ${list})
    string(REPLACE "{SOH}" "${soh}" ${list} "${${list}}")
    string(REPLACE "{FF}" "${ff}" ${list} "${${list}}")
  endif()
endforeach()
if(DEFINED COPY)
  string(REPLACE "@@" ";" COPY "${COPY}")
  list(GET COPY 0 from)
  list(GET COPY 1 to)
  configure_file(${from} ${to} COPYONLY)
endif()
set(extra "")
if(DEFINED INPUT)
  list(APPEND extra INPUT_FILE ${INPUT})
endif()
if(DEFINED WORKDIR)
  list(APPEND extra WORKING_DIRECTORY ${WORKDIR})
endif()
if(DEFINED STDOUT)
  list(APPEND extra OUTPUT_FILE ${STDOUT})
endif()

set(out "")
if(CLOSED_PIPE)
  # An ignored SIGPIPE stays ignored across exec, so the program sees EPIPE.
  execute_process(COMMAND sh -c "trap '' PIPE; exec \"$@\"" sh ${EMULATOR} ${PROGRAM} ${ARGS}
                  COMMAND head -c 1
                  RESULTS_VARIABLE statuses OUTPUT_QUIET ERROR_VARIABLE err ${extra})
  list(GET statuses 0 status)
elseif(DEFINED MEMORY_LIMIT)
  execute_process(COMMAND sh -c "ulimit -v ${MEMORY_LIMIT} && exec \"$@\"" sh ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err ${extra})
elseif(DEFINED FILE_SIZE_LIMIT)
  execute_process(COMMAND sh -c "ulimit -f ${FILE_SIZE_LIMIT} && exec \"$@\"" sh ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err ${extra})
elseif(DEFINED STDOUT)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE status ERROR_VARIABLE err ${extra})
else()
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err ${extra})
endif()
# Programs built for Windows end their lines with CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(EXIT STREQUAL "nonzero")
  if(status EQUAL 0)
    message(FATAL_ERROR "expected a failure, got exit 0\nstdout:\n${out}\nstderr:\n${err}")
  endif()
elseif(NOT status EQUAL EXIT)
  message(FATAL_ERROR "expected exit ${EXIT}, got ${status}\nstdout:\n${out}\nstderr:\n${err}")
endif()

foreach(pattern IN LISTS OUTPUT)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "standard output does not match '${pattern}':\n${out}")
  endif()
endforeach()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "standard error does not match '${ERROR}':\n${err}")
endif()
if(DEFINED OUTPUT_LACKS AND out MATCHES "${OUTPUT_LACKS}")
  message(FATAL_ERROR "standard output matches '${OUTPUT_LACKS}':\n${out}")
endif()
if(DEFINED ABSENT)
  file(GLOB left ${ABSENT})
  if(left)
    message(FATAL_ERROR "${left} was written")
  endif()
endif()
if(NO_OUTPUT AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard output, got:\n${out}")
endif()
if(NO_ERROR AND NOT err STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard error, got:\n${err}")
endif()
if(DEFINED EXPECTED_OUTPUT)
  file(READ ${EXPECTED_OUTPUT} expected)
  if(NOT out STREQUAL expected)
    set(actual ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_output.actual)
    file(WRITE ${actual} "${out}")
    message(FATAL_ERROR "standard output differs from ${EXPECTED_OUTPUT}; it is in ${actual}\n"
            "(diff -u ${EXPECTED_OUTPUT} ${actual})")
  endif()
endif()

function(check_format kind path)
  execute_process(COMMAND ${EMULATOR} ${CHECK_FORMAT} ${kind} ${path}
                  RESULT_VARIABLE checked ERROR_VARIABLE why)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "${why}")
  endif()
endfunction()
if(DEFINED OUTPUT_FORMAT)
  set(saved ${CMAKE_CURRENT_BINARY_DIR}/${NAME}_output.${OUTPUT_FORMAT})
  file(WRITE ${saved} "${out}")
  check_format(${OUTPUT_FORMAT} ${saved})
endif()

if(DEFINED FILE)
  if(NOT EXISTS ${FILE})
    message(FATAL_ERROR "${FILE} was not written")
  endif()
  file(READ ${FILE} written)
  foreach(pattern IN LISTS FILE_MATCH)
    if(NOT written MATCHES "${pattern}")
      message(FATAL_ERROR "${FILE} does not match '${pattern}'")
    endif()
  endforeach()
  if(DEFINED FILE_LACKS AND written MATCHES "${FILE_LACKS}")
    message(FATAL_ERROR "${FILE} matches '${FILE_LACKS}'")
  endif()
  if(DEFINED FILE_MAX_BYTES)
    file(SIZE ${FILE} bytes)
    if(bytes GREATER FILE_MAX_BYTES)
      message(FATAL_ERROR "${FILE} holds ${bytes} bytes, more than ${FILE_MAX_BYTES}")
    endif()
  endif()
  if(DEFINED FILE_FORMAT)
    check_format(${FILE_FORMAT} ${FILE})
  endif()
endif()
