/* Replaces the C library's <string.h> for the Visual C++ flavour: the memory
   functions of msvcrt.dll that the library calls (and the compiler, for
   copies and fills of its own), and the string functions of the test
   programs (strncmp the C caller's alone). */
#ifndef VELKORA_MSVC_STRING_H
#define VELKORA_MSVC_STRING_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) void* __cdecl memcpy(void* to, const void* from, size_t bytes);
__declspec(dllimport) void* __cdecl memmove(void* to, const void* from, size_t bytes);
__declspec(dllimport) void* __cdecl memset(void* to, int value, size_t bytes);
__declspec(dllimport) int __cdecl memcmp(const void* a, const void* b, size_t bytes);
__declspec(dllimport) size_t __cdecl strlen(const char* text);
__declspec(dllimport) int __cdecl strcmp(const char* a, const char* b);
__declspec(dllimport) int __cdecl strncmp(const char* a, const char* b, size_t n);
#ifdef __cplusplus
}
#endif
#endif
