# LINKING.txt of a MinGW flavour's Windows folder, made for its bitness from
# the one template docs/windows-mingw-linking.txt.in: the image, the
# compiler's unwinder DLL and exception model, the command that links a
# program, the sibling folders, and the commit-limit refusal, which the
# 64-bit module alone makes (src/core/memory_limit.cpp). The Visual C++
# flavour's notes, which differ in whole paragraphs (ABI, imports, unwind
# tables), are docs/windows-msvc-linking.txt and docs/windows64-msvc-linking.txt.
function(velkora_mingw_linking source_dir out)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(bits 64-bit)
    set(other_bits 32-bit)
    set(folder win64)
    set(other_folder win32)
    set(image "PE32+, x64")
    set(libgcc libgcc_s_seh-1.dll)
    set(cpu x86_64)
    set(exceptions SEH)
    set(compile "x86_64-w64-mingw32-g++-posix -std=c++17 -ffp-contract=off")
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
    set(libgcc libgcc_s_dw2-1.dll)
    set(cpu i686)
    set(exceptions DWARF-2)
    set(compile "i686-w64-mingw32-g++-posix -std=c++17 -msse2 -mfpmath=sse -ffp-contract=off")
    set(commit_limit "")
  endif()
  configure_file(${source_dir}/docs/windows-mingw-linking.txt.in ${out} @ONLY)
endfunction()
