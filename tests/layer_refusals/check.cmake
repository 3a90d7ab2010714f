# Compiles refusals.cpp (syntax only, nothing is linked or run, so it serves
# cross builds too): as it stands it must compile without a warning; with
# each REFUSE_* macro it must fail, with the diagnostic given here.
# Run as
#   cmake -DCXX=... -DSTANDARD=17 -DINCLUDE=... -DSOURCE=... [-DTARGET=...] -P check.cmake
set(flags -std=c++${STANDARD} -fsyntax-only -Wall -Wextra -Wpedantic -Werror -I${INCLUDE})
if(TARGET)
  list(APPEND flags --target=${TARGET})
endif()

# macro | what the compiler must say (GCC's or clang's words)
set(refusals
  "REFUSE_BRACED_SIZES|deleted"
  "REFUSE_BRACED_SIZE_VARIABLES|deleted"
  "REFUSE_BRACED_FLOATING_VALUES|deleted"
  "REFUSE_FLOATING_ROWS|deleted"
  "REFUSE_FLOATING_COLUMNS|deleted"
  "REFUSE_FLOATING_IDENTITY|deleted"
  "REFUSE_IMPLICIT_ROWS|conversion from|no viable conversion"
)

execute_process(COMMAND ${CXX} ${flags} ${SOURCE} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "C++${STANDARD}: the forms that must compile do not:\n${out}")
endif()

foreach(row IN LISTS refusals)
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} macro)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${row}" ${bar} -1 expected)
  execute_process(COMMAND ${CXX} ${flags} -D${macro} ${SOURCE} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    message(FATAL_ERROR "C++${STANDARD}: ${macro} compiles, and must not")
  endif()
  if(NOT out MATCHES "error[^\n]*(${expected})")
    message(FATAL_ERROR "C++${STANDARD}: ${macro} fails, but not with \"${expected}\":\n${out}")
  endif()
  message(STATUS "C++${STANDARD}: ${macro} refused")
endforeach()
