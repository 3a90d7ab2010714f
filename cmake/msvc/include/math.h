/* Replaces the C library's <math.h> for the Visual C++ flavour: floor and
   ceil (Round), fabs and ldexp (tests) from msvcrt.dll. The classification
   macros come from the compiler's builtins. */
#ifndef VELKORA_MSVC_MATH_H
#define VELKORA_MSVC_MATH_H
#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) double __cdecl floor(double x);
__declspec(dllimport) double __cdecl ceil(double x);
__declspec(dllimport) double __cdecl fabs(double x);
__declspec(dllimport) double __cdecl ldexp(double x, int exponent);
__declspec(dllimport) double __cdecl cos(double x);
#ifdef __cplusplus
}
#endif
#endif
