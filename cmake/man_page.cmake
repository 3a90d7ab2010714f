# Writes a program's man page, compressed as Debian installs them: help2man
# makes it from the program's --help and --version, with the summary of its
# NAME section taken from the help's first line ("NAME: summary"). Run as
#   cmake -DHELP2MAN=help2man -DPROGRAM=path -DNAME=fit -DOUTPUT=fit.1.gz -P man_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT help MATCHES "^${NAME}: ([^\n]+)\n")
  message(FATAL_ERROR "${PROGRAM} --help exited ${status} or does not start with \"${NAME}: \":\n${help}")
endif()
set(summary "${CMAKE_MATCH_1}")
get_filename_component(page ${OUTPUT} NAME_WLE)
get_filename_component(dir ${OUTPUT} DIRECTORY)
set(page ${dir}/${page})
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --name=${summary} --output=${page} ${PROGRAM}
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}:\n${err}")
endif()
# -n: no name or time stamp in the archive, so that the same page gives the
# same bytes.
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
