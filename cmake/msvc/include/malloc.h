/* Replaces <malloc.h>, which clang's <mm_malloc.h> includes on Windows: the
   aligned heap functions its inline _mm_malloc names (the library never calls
   them, so they are never imported). */
#ifndef VELKORA_MSVC_MALLOC_H
#define VELKORA_MSVC_MALLOC_H
#include <stdlib.h>
#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) void* __cdecl _aligned_malloc(size_t bytes, size_t alignment);
__declspec(dllimport) void __cdecl _aligned_free(void* block);
#ifdef __cplusplus
}
#endif
#endif
