# Compares the symbols a built library exports with a list of the entry
# points it must export, one mangled name a line. Run as
#   cmake -DLIBRARY=... -DEXPECTED=... -DNM=... [-DOBJDUMP=... -DWINDOWS=1]
#         -P check_exports.cmake
# A shared library's dynamic symbol table is read with nm, a DLL's export
# table with objdump.
if(WINDOWS)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  set(entry "^[ \t]*\\[ *[0-9]+\\] +([^ ]+)$")
else()
  execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  set(entry "^[0-9a-fA-F]* +[A-Za-z] +([^ ]+)$")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not read the symbols of ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(actual "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(WINDOWS)
    # Only the name table of the export directory lists exported names.
    if(line MATCHES "Ordinal/Name Pointer\\] Table")
      set(in_names TRUE)
      continue()
    elseif(in_names AND line STREQUAL "")
      set(in_names FALSE)
    endif()
    if(NOT in_names)
      continue()
    endif()
  endif()
  if(line MATCHES "${entry}")
    list(APPEND actual "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES actual)
list(SORT actual)

include(${CMAKE_CURRENT_LIST_DIR}/script_support.cmake)
compare_with_file("${actual}" ${EXPECTED})
if(difference)
  message(FATAL_ERROR "export table differs: ${difference}")
endif()
list(LENGTH actual count)
message(STATUS "${count} exported symbols, as expected")
