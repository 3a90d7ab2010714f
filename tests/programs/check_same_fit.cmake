# Runs fit --json --points at degree 2 on the plain "x y" file PLAIN and on
# EXPORTED, the same points as another program exported them, with the
# options ARGS: the two reports must be the same but for their source and
# their columns, so the same coefficients, errors and points, to the bit
# (the JSON's numbers read back to the same doubles). Run as
#   cmake -DEMULATOR=e -DFIT=fit -DPLAIN=file -DEXPORTED=file -DARGS=a;b
#         -P check_same_fit.cmake
set(PLAIN_OPTIONS "")
set(EXPORTED_OPTIONS ${ARGS})
foreach(which PLAIN EXPORTED)
  execute_process(
    COMMAND ${EMULATOR} ${FIT} --json --points --degree 2 ${${which}_OPTIONS} ${${which}}
    OUTPUT_VARIABLE report RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "fit exited ${status} on ${${which}}:\n${err}")
  endif()
  string(REGEX REPLACE "\n  \"(source|columns)\": [^\n]*" "" report "${report}")
  set(${which}_report "${report}")
endforeach()
if(NOT PLAIN_report STREQUAL EXPORTED_report)
  message(FATAL_ERROR "the fit of ${EXPORTED} (${ARGS}) is not the plain file's:\n"
          "${EXPORTED_report}\nthe plain file's:\n${PLAIN_report}")
endif()
