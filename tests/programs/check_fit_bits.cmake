# Runs the fit program on one data file, its JSON (with the table of
# points) into a file, and fit_bits on that file: the program's fit must be
# velkora_fit's to the bit. Run as
#   cmake -DEMULATOR=e -DFIT=fit -DFIT_BITS=fit_bits -DDATA=file -DDEGREE=n
#         -DJSON=file -P check_fit_bits.cmake
execute_process(COMMAND ${EMULATOR} ${FIT} --json --points --degree ${DEGREE} ${DATA}
                OUTPUT_FILE ${JSON} RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fit exited ${status} on ${DATA} at degree ${DEGREE}:\n${err}")
endif()
execute_process(COMMAND ${EMULATOR} ${FIT_BITS} ${JSON} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fit_bits exited ${status} on ${JSON}")
endif()
