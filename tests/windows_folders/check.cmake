# The programs in the Windows folders of scripts/build-windows, as their
# users run them. In every folder: fit.exe, det_rank.exe and solve.exe are
# there, listed by its notes, images of the folder's bitness that import
# only DLLs of Windows itself, the same files in every folder of that
# bitness, with the licences of the run-time they hold; run in place from a
# folder of data (under wine for 32-bit, under the wine64 loader for 64-bit,
# so that a program that is killed fails), each prints what the Linux
# program prints: fit's JSON of Pontius with its table, to the bit, its
# help, det_rank of matrix.txt, solve. Run as
#   cmake -DDIST=dist -DLINUX_PROGRAMS=dir/of/the/Linux/programs -DDATA=examples/data
#         -DWORK=scratch -P check.cmake
# with WINEPREFIX set to a prefix wineboot has made.
include(${CMAKE_CURRENT_LIST_DIR}/../script_support.cmake)
find_program(WINE32 wine REQUIRED)
find_program(WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
set(ENV{WINEDEBUG} -all)
file(REMOVE_RECURSE ${WORK})
set(programs fit det_rank solve)
# What the programs may import: the system's C run-time and KERNEL32.
set(system_dlls "^(KERNEL32|msvcrt)\\.dll$")

# Runs a program with its arguments in the scratch folder; sets `printed`
# to its output with Windows' line ends made "\n".
function(run_in_work)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK}/data
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} exited ${status}:\n${out}\n${err}")
  endif()
  string(REPLACE "\r\n" "\n" out "${out}")
  set(printed "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK}/data)
file(COPY ${DATA}/Pontius.txt ${DATA}/matrix.txt DESTINATION ${WORK}/data)
set(runs "fit --json --points --degree 2 Pontius.txt" "fit --help" "det_rank matrix.txt" "solve")
# (One variable a run: an output may hold a ';'.)
set(i 0)
foreach(run IN LISTS runs)
  separate_arguments(words UNIX_COMMAND "${run}")
  list(POP_FRONT words program)
  run_in_work(${LINUX_PROGRAMS}/${program} ${words})
  set(linux_${i} "${printed}")
  math(EXPR i "${i} + 1")
endforeach()

foreach(bits 32 64)
  if(bits EQUAL 32)
    set(wine ${WINE32})
    set(format pei-i386)
  else()
    set(wine ${WINE64})
    set(format pei-x86-64)
  endif()
  set(first "")
  foreach(folder Velkora-win${bits}-mingw Velkora-win${bits}-msvc velkora_c-win${bits})
    set(dir ${DIST}/${folder})
    if(folder MATCHES "mingw")
      expect_folder_as_listed(${dir} LINKING.txt LINKING-C.txt)
    elseif(folder MATCHES "msvc")
      expect_folder_as_listed(${dir} LINKING.txt)
    else()
      expect_folder_as_listed(${dir} LINKING-C.txt)
    endif()
    if(NOT EXISTS ${dir}/PROGRAMS.txt)
      message(FATAL_ERROR "${dir} carries no PROGRAMS.txt")
    endif()
    file(READ ${dir}/licences/programs.txt notice)
    if(NOT notice MATCHES "GCC RUNTIME LIBRARY EXCEPTION" OR NOT notice MATCHES "winpthreads")
      message(FATAL_ERROR "${dir}/licences/programs.txt lacks the exception or winpthreads' licence")
    endif()

    foreach(program IN LISTS programs)
      set(exe ${dir}/bin/${program}.exe)
      run(${OBJDUMP} -p ${exe})
      if(NOT output MATCHES "file format ${format}\n")
        message(FATAL_ERROR "${exe} is not ${format}:\n${output}")
      endif()
      string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${output}")
      foreach(import IN LISTS imports)
        string(REPLACE "DLL Name: " "" dll "${import}")
        if(NOT dll MATCHES "${system_dlls}")
          message(FATAL_ERROR "${exe} imports ${dll}, which is no part of Windows")
        endif()
      endforeach()
      file(SHA256 ${exe} hash)
      if(first STREQUAL "")
        set(hash_${program} ${hash})
      elseif(NOT hash STREQUAL hash_${program})
        message(FATAL_ERROR "${exe} is not the ${program}.exe of ${first}")
      endif()
    endforeach()
    if(first STREQUAL "")
      set(first ${folder})
    endif()

    set(i 0)
    foreach(run IN LISTS runs)
      separate_arguments(words UNIX_COMMAND "${run}")
      list(POP_FRONT words program)
      run_in_work(${wine} ${dir}/bin/${program}.exe ${words})
      set(expected "${linux_${i}}")
      if(NOT printed STREQUAL expected)
        file(WRITE ${WORK}/${folder}-${program}.txt "${printed}")
        message(FATAL_ERROR "${folder}: ${run} printed (${WORK}/${folder}-${program}.txt)\n"
                "${printed}\nnot as on Linux:\n${expected}")
      endif()
      math(EXPR i "${i} + 1")
    endforeach()
    message(STATUS "${folder}: the programs run in place and print the Linux programs' output")
  endforeach()
endforeach()
