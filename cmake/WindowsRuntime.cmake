# The MinGW-w64 run-time DLLs that the module and its callers load: the C++
# library, the unwinder that carries exceptions across module boundaries, and
# the threads library of the posix thread model.
set(VELKORA_RUNTIME_DLLS "")
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "the compiler's run-time ${dll} was not found")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND VELKORA_RUNTIME_DLLS "${path}")
endforeach()

# Puts the run-time DLLs into dir, where the programs built here find them.
function(velkora_copy_runtime dir)
  file(COPY ${VELKORA_RUNTIME_DLLS} DESTINATION ${dir})
endfunction()
