/* Replaces the C library's <stdlib.h> for the Visual C++ flavour: the heap
   functions of msvcrt.dll, which is what the library and clang's
   <mm_malloc.h> name. */
#ifndef VELKORA_MSVC_STDLIB_H
#define VELKORA_MSVC_STDLIB_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) void* __cdecl malloc(size_t bytes);
__declspec(dllimport) void __cdecl free(void* block);
#ifdef __cplusplus
}
#endif
#endif
