# LINKING.txt of a Windows folder, made for its flavour and bitness from the
# flavour's one template: docs/windows-msvc-linking.txt.in for the Visual C++
# flavour, docs/windows-mingw-linking.txt.in for the MinGW flavour. What
# differs between the bitnesses is set here: the image, the sibling folders,
# the wider kernels the module may pick, the commit-limit refusal, which the
# 64-bit module alone makes (src/core/memory_limit.cpp); for Visual C++ the
# ABI's calling conventions, the compiler's options, the imports and the
# unwind tables; for MinGW the compiler's exception model and command line
# (its unwinder DLL is WindowsRuntime.cmake's `unwinder`).
function(velkora_windows_linking source_dir out)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(bits 64-bit)
    set(other_bits 32-bit)
    set(folder win64)
    set(other_folder win32)
    set(image "PE32+, x64")
    set(wide_kernels "AVX2 and AVX-512 kernels")
    set(commit_limit "
A matrix whose storage is more than the system can commit (physical memory
plus the paging files) is refused at once, before anything is committed.
")
  else()
    set(bits 32-bit)
    set(other_bits 64-bit)
    set(folder win32)
    set(other_folder win64)
    set(image "PE32, i386")
    set(wide_kernels "AVX2 kernels")
    set(commit_limit "")
  endif()

  if(VELKORA_MSVC_ABI AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(abi "The module uses Visual C++'s x64 C++ ABI: the names Visual C++ gives the
declarations of Velkora.h (x64 has one calling convention:
??0CMatrix@@QEAA@HH_N@Z), Visual C++'s way of returning a class by value, and
Visual C++'s C++ exceptions, unwound by the tables of the image (.pdata,
.xdata).")
    set(cpu x64)
    set(arch "")
    set(sse2 "x64 code always\ncomputes in SSE2")
    set(imported_dlls "two DLLs that are part of every Windows")
    set(kernel32 "
kernel32.dll:

    GlobalMemoryStatusEx   the commit limit, for the refusal above
")
    set(unwind_tables "")
    set(wine wine64)
    set(old_handler " Should Windows refuse
to load Velkora_d.dll because its msvcrt.dll has no __CxxFrameHandler3 (the
module's only import that older x64 run-times may lack), build the module
again from Velkora's sources (preset win64-msvc) with the line
\"__CxxFrameHandler3\" of cmake/msvc/imports/msvcrt.def replaced by
\"__CxxFrameHandler3 == __CxxFrameHandler\" (for the 64-bit build only): that
older handler of msvcrt.dll reads the same tables.")
  elseif(VELKORA_MSVC_ABI)
    set(abi "The module uses Visual C++'s C++ ABI: the names Visual C++ gives the
declarations of Velkora.h (members __thiscall, free functions __cdecl),
Visual C++'s way of returning a class by value, and Visual C++'s C++
exceptions.")
    set(cpu x86)
    set(arch "/arch:SSE2 ")
    set(sse2 "/arch:SSE2 is the\ncompiler's default for 32-bit code")
    set(imported_dlls "one DLL that is part of every Windows since Vista")
    set(kernel32 "")
    set(unwind_tables "The image carries a load configuration whose SafeSEH table lists its
exception handlers, as Windows requires of 32-bit images whose exceptions
unwind.

")
    set(wine wine)
    set(old_handler "")
  elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(cpu x86_64)
    set(exceptions SEH)
    set(compile "x86_64-w64-mingw32-g++-posix -std=c++17 -ffp-contract=off")
  else()
    set(cpu i686)
    set(exceptions DWARF-2)
    set(compile "i686-w64-mingw32-g++-posix -std=c++17 -msse2 -mfpmath=sse -ffp-contract=off")
  endif()

  if(VELKORA_MSVC_ABI)
    set(template ${source_dir}/docs/windows-msvc-linking.txt.in)
  else()
    set(template ${source_dir}/docs/windows-mingw-linking.txt.in)
  endif()
  configure_file(${template} ${out} @ONLY)
endfunction()
