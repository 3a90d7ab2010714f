// Doubles taken apart by their binary exponent, and the few operations the
// accurate fit needs beyond +, -, x and /, each exact or correctly rounded
// on every build: the Visual C++ flavour has no C run-time of its own, and
// the run-times that do exist differ in their ldexp near the subnormals and
// in their log10 everywhere.
#ifndef VELKORA_SRC_POLYNOMIAL_BINARY_H
#define VELKORA_SRC_POLYNOMIAL_BINARY_H

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define VELKORA_SQRT_SSE2 1
#else
#include <cmath>
#endif

namespace velkora {
namespace binary {

inline std::uint64_t Bits(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Neither infinite nor NaN.
inline bool Finite(double v) { return (Bits(v) >> 52 & 0x7FF) != 0x7FF; }

// 2^e for -1022 <= e <= 1023, exactly.
inline double Power(int e) {
    const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The e with 2^e <= |v| < 2^(e+1), for a finite v other than zero.
inline int Exponent(double v) {
    const int biased = static_cast<int>(Bits(v) >> 52 & 0x7FF);
    if (biased != 0) return biased - 1023;
    return Exponent(v * 18014398509481984.0) - 54;  // a subnormal, times 2^54
}

// v 2^e rounded once, as ldexp defines it, for any int e (saturating far out
// of range: to infinity or to zero).
inline double Scale(double v, int e) {
    constexpr double kUp = 8.98846567431158e307;      // 2^1023
    constexpr double kDown = 2.0041683600089728e-292;  // 2^-969: 2^-1022 times 2^53
    if (e > 1023) {
        v *= kUp;
        e -= 1023;
        if (e > 1023) {
            v *= kUp;
            e = e - 1023 > 1023 ? 1023 : e - 1023;
        }
    } else if (e < -1022) {
        // Steps that keep 53 bits above the subnormals, so that only the
        // last multiplication rounds.
        v *= kDown;
        e += 969;
        if (e < -1022) {
            v *= kDown;
            e = e + 969 < -1022 ? -1022 : e + 969;
        }
    }
    return v * Power(e);
}

// v rounded to the nearest whole number, ties to even (the library computes
// rounding to nearest).
inline double Nearest(double v) {
    constexpr double kUnit = 4503599627370496.0;  // 2^52: no fraction bit from here on
    if (!(v < kUnit && v > -kUnit)) return v;
    return v >= 0 ? (v + kUnit) - kUnit : (v - kUnit) + kUnit;
}

// The correctly rounded square root (an instruction on every target).
inline double Sqrt(double v) {
#if defined(VELKORA_SQRT_SSE2)
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(v)));
#else
    return std::sqrt(v);
#endif
}

// |v|, with the sign bit cleared (-0.0 too).
inline double Abs(double v) {
    const std::uint64_t bits = Bits(v) & ~(static_cast<std::uint64_t>(1) << 63);
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace binary
}  // namespace velkora

#endif  // VELKORA_SRC_POLYNOMIAL_BINARY_H
