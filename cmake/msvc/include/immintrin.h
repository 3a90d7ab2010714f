/* Wraps the compiler's <immintrin.h>. When it compiles for the Microsoft ABI,
   clang's header declares only the instruction sets enabled on the command
   line, but a translation unit may compile a function for AVX2 under a target
   attribute; the AVX and AVX2 declarations are added here for that. */
#ifndef VELKORA_MSVC_IMMINTRIN_H
#define VELKORA_MSVC_IMMINTRIN_H
#include_next <immintrin.h>
#ifndef __AVX__
#include <avxintrin.h>
#endif
#ifndef __AVX2__
#include <avx2intrin.h>
#endif
#endif
