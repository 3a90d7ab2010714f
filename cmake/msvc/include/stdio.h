/* Replaces the C library's <stdio.h> for the Visual C++ flavour's test
   programs (the library itself does no input or output): reading the golden
   results and the C interface's cases from a file, printing to standard
   output (puts the installed module's consumer). FILE stays incomplete: the programs only pass it back. */
#ifndef VELKORA_MSVC_STDIO_H
#define VELKORA_MSVC_STDIO_H
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef struct VelkoraMsvcFile FILE;
__declspec(dllimport) FILE* __cdecl fopen(const char* path, const char* mode);
__declspec(dllimport) int __cdecl fclose(FILE* file);
__declspec(dllimport) char* __cdecl fgets(char* line, int size, FILE* file);
__declspec(dllimport) int __cdecl printf(const char* format, ...);
__declspec(dllimport) int __cdecl puts(const char* text);
#ifdef __cplusplus
}
#endif
#endif
