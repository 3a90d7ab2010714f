/* Replaces the C library's <math.h> for the Visual C++ flavour: floor and
   ceil (Round), fabs (the pivot searches; the compiler makes it an
   instruction, so it is never imported) and ldexp (the golden computations
   of the module test) from msvcrt.dll. */
#ifndef VELKORA_MSVC_MATH_H
#define VELKORA_MSVC_MATH_H
#ifdef __cplusplus
extern "C" {
#endif
__declspec(dllimport) double __cdecl floor(double x);
__declspec(dllimport) double __cdecl ceil(double x);
__declspec(dllimport) double __cdecl fabs(double x);
__declspec(dllimport) double __cdecl ldexp(double x, int exponent);
#ifdef __cplusplus
}
#endif
#endif
