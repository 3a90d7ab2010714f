# Flags that every target of the project is built with.
#
# Results are promised to the bit, so no multiply and add may be fused into
# one rounding, and 32-bit x86 must compute in SSE2 doubles rather than in the
# x87 unit's extended precision.
# (Visual C++ contracts nothing under /fp:precise and computes in SSE2 on
# 32-bit x86 unless told otherwise.)
set(velkora_gnu_like $<CXX_COMPILER_ID:GNU,Clang,AppleClang>)
add_compile_options($<${velkora_gnu_like}:-ffp-contract=off> $<$<CXX_COMPILER_ID:MSVC>:/fp:precise>)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$" OR
   (CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "86"))
  add_compile_options($<${velkora_gnu_like}:-msse2> $<${velkora_gnu_like}:-mfpmath=sse>)
endif()

if((VELKORA_FUZZ OR VELKORA_TSAN OR VELKORA_SANITIZE) AND
   NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
  message(FATAL_ERROR "the sanitizer builds need GCC or clang")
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
  # GCC's "undefined" leaves out conversions of out-of-range doubles to int.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for the project's own targets, kept off what consumers compile.
function(velkora_warnings target)
  set(gnu_like $<CXX_COMPILER_ID:GNU,Clang,AppleClang>)
  set(msvc $<CXX_COMPILER_ID:MSVC>)
  set(werror $<BOOL:${VELKORA_WERROR}>)
  target_compile_options(${target} PRIVATE
    "$<${gnu_like}:-Wall;-Wextra;-Wpedantic>" $<$<AND:${gnu_like},${werror}>:-Werror>
    $<${msvc}:/W4> $<$<AND:${msvc},${werror}>:/WX>)
endfunction()

# What the library's objects and the shared library made of them share: the
# public header (and its installed place), the sources' one include root,
# C++17 for them and their users, the exporting side of the header, hidden
# symbols and the project's warnings.
function(velkora_library_target target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
    PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PRIVATE VELKORA_BUILDING)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  velkora_warnings(${target})
endfunction()

# The kernel forms, as the table src/kernels/forms.def lists them: sets
# out_var to their files, src/kernels/NAME.cpp in the table's order, and
# gives each file its form's flags, on that file alone: the rest of the
# library keeps the baseline, and the form runs only where the processor has
# the instruction set. A form gets its flags where its line says (any, x86:
# 32- and 64-bit, x86_64: 64-bit only) with GCC or clang (clang-cl takes
# each behind /clang:); elsewhere its file gets none and compiles to no
# form, and a narrower one serves. Never FMA: no multiply and add may fuse.
function(velkora_kernel_forms out_var)
  set(table ${PROJECT_SOURCE_DIR}/src/kernels/forms.def)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines REGEX "^VELKORA_FORM\\(")
  set(x86 OFF)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86|X86)$")
    set(x86 ON)
  endif()
  set(gnu_like OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
    set(gnu_like ON)
  endif()
  set(files)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^VELKORA_FORM\\(([a-z0-9_]+), *\"([^\"]*)\", *([a-z0-9_]+),")
      message(FATAL_ERROR "src/kernels/forms.def: cannot read the line\n  ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    separate_arguments(flags UNIX_COMMAND "${CMAKE_MATCH_2}")
    set(where ${CMAKE_MATCH_3})
    set(file src/kernels/${name}.cpp)
    list(APPEND files ${file})
    if(where STREQUAL "any")
      set(here ON)
    elseif(where STREQUAL "x86")
      set(here ${x86})
    elseif(where STREQUAL "x86_64")
      set(here OFF)
      if(x86 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(here ON)
      endif()
    else()
      message(FATAL_ERROR "src/kernels/forms.def: ${name}: no such place as ${where}")
    endif()
    if(flags AND here AND gnu_like)
      if(CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
        list(TRANSFORM flags PREPEND /clang:)  # clang-cl passes them on to clang unchanged
      endif()
      set_property(SOURCE ${file} APPEND PROPERTY COMPILE_OPTIONS ${flags})
    endif()
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()
