# Flags that every target of the project is built with.
#
# Results are promised to the bit, so no multiply and add may be fused into
# one rounding, and 32-bit x86 must compute in SSE2 doubles rather than in the
# x87 unit's extended precision.
add_compile_options(-ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$" OR
   (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86"))
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(VELKORA_FUZZ)
  # Coverage for the fuzzer everywhere; the fuzz target itself links libFuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(VELKORA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(VELKORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own targets, kept off what consumers compile.
function(velkora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${VELKORA_WERROR}>:-Werror>)
endfunction()

# The instruction set of one kernel form, on that form's file alone: the rest
# of the library keeps the baseline, and the form runs only where the
# processor has the instruction set. Off x86 (or with a compiler whose flags
# are not known here) the file gets no flag and compiles to no form; the
# plain form serves. Never FMA: no multiply and add may fuse.
function(velkora_kernel_flags file isa)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86|X86)$")
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
    return()
  endif()
  if(isa STREQUAL "AVX2")
    set(flag -mavx2)
  else()
    message(FATAL_ERROR "no flag known for the kernel form ${isa}")
  endif()
  if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    set(flag /clang:${flag})  # clang-cl passes it on to clang unchanged
  endif()
  set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS ${flag})
endfunction()
