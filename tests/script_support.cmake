# Helpers of the test scripts run with cmake -P.

# Runs a command; stops the script with its output if it fails. What it
# printed on standard output is left in `output`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Compares a list with the lines of a file (lines starting with # left out),
# in any order; sets `difference` to what is missing and what is extra, or to
# nothing when they agree.
function(compare_with_file actual file)
  file(STRINGS ${file} expected REGEX "^[^#]")
  set(missing ${expected})
  if(actual)
    list(REMOVE_ITEM missing ${actual})
  endif()
  set(extra ${actual})
  if(expected)
    list(REMOVE_ITEM extra ${expected})
  endif()
  if(missing OR extra)
    set(difference "missing: ${missing}; unexpected: ${extra}" PARENT_SCOPE)
  else()
    set(difference "" PARENT_SCOPE)
  endif()
endfunction()
