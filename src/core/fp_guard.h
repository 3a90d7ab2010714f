// The floating-point environment of the library's arithmetic. Results are
// promised to the bit, so they must not depend on what the calling program
// did to its floating-point unit: flush-to-zero and denormals-are-zero (set
// at start-up by programs built with -Ofast), another rounding mode
// (fesetround), unmasked exceptions (feenableexcept), or a framework that
// changed the control state.
//
// Every exported entry point that does floating-point arithmetic or
// comparisons starts with one FpGuard (held by InStandardState, below, where
// the entry point can throw). It saves the control register, loads
// the standard state (round to nearest, no flush-to-zero, no
// denormals-are-zero, every exception masked) when the caller's differs, and
// writes the saved register back on every way out, the thrown allocation
// failure included. A caller already in the standard state pays the one read
// of the register and nothing else; its status flags then also collect those
// raised inside. Any other caller gets back exactly what it had, status flags
// included: reading the register a second time to merge them would cost
// more than the rest of the guard (STMXCSR is the slow one of the pair), and
// the flags of the library's own comparisons and roundings tell a caller
// nothing.
//
// On x86 the register is the SSE control and status register MXCSR: all of
// the library's arithmetic is SSE2, and the x87 unit only carries a returned
// double on 32-bit x86, whose load is exact whatever its precision control.
// On ARM64 it is FPCR (the status flags live apart, in FPSR).
//
// Only C-level headers: the Microsoft-ABI module is built without the C++
// library and without the compiler's run-time.
#ifndef VELKORA_SRC_CORE_FP_GUARD_H
#define VELKORA_SRC_CORE_FP_GUARD_H

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <immintrin.h>
#define VELKORA_FP_MXCSR 1
#elif defined(__aarch64__)
#define VELKORA_FP_FPCR 1
#endif

namespace velkora {
namespace fp {

#if defined(VELKORA_FP_MXCSR)

using Control = unsigned int;
// Bits 0-5 are status flags; 6 is denormals-are-zero, 7-12 the exception
// masks, 13-14 the rounding mode, 15 flush-to-zero.
constexpr Control kControlBits = 0xFFC0u;
constexpr Control kStandard = 0x1F80u;  // all masked, to nearest, no FTZ or DAZ
inline Control Read() noexcept { return _mm_getcsr(); }
inline void Write(Control value) noexcept { _mm_setcsr(value); }

#elif defined(VELKORA_FP_FPCR)

using Control = unsigned long long;
// FIZ, AH, NEP (0-2), the exception trap enables (8-12, 15), FZ16 (19), the
// rounding mode (22-23), flush-to-zero (24), default NaN (25), alternative
// half precision (26). All clear is the standard state.
constexpr Control kControlBits = 0x07C89F07ull;
constexpr Control kStandard = 0;
inline Control Read() noexcept {
    Control value;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(value) : : "memory");
    return value;
}
inline void Write(Control value) noexcept { __asm__ __volatile__("msr fpcr, %0" : : "r"(value) : "memory"); }

#else

// No control register of the library's concern: the guard does nothing.
using Control = unsigned int;
constexpr Control kControlBits = 0;
constexpr Control kStandard = 0;
inline Control Read() noexcept { return 0; }
inline void Write(Control) noexcept {}

#endif

}  // namespace fp

class FpGuard {
public:
    FpGuard() noexcept : saved_(fp::Read()) {
        if (!Standard()) fp::Write((saved_ & ~fp::kControlBits) | fp::kStandard);
    }
    ~FpGuard() noexcept {
        if (!Standard()) fp::Write(saved_);
    }
    FpGuard(const FpGuard&) = delete;
    FpGuard& operator=(const FpGuard&) = delete;

private:
    bool Standard() const noexcept { return (saved_ & fp::kControlBits) == fp::kStandard; }

    fp::Control saved_;
};

// Runs body() under an FpGuard and returns what it returns: the form of the
// entry points that can throw the allocation failure, which must leave the
// module in the caller's state too. Destroying the guard on the way out is
// not enough where the unwinder ends by loading the processor state that it
// captured before running the destructors, MXCSR included, as 64-bit
// Windows' RtlUnwindEx (used by Visual C++ and by MinGW-w64's SEH unwinding
// alike) can: the caller would get the library's standard state. There the
// failure is caught once the guard has given the caller's state back and
// thrown again, so the exception raised anew carries that state. Elsewhere
// the unwinders leave the register alone, and no catch is compiled (a
// 32-bit MinGW module would import three more functions for it).
template <class Body>
decltype(auto) InStandardState(Body&& body) {
#if defined(_WIN64)
    try {
        const FpGuard guard;
        return body();
    } catch (char*) {
        throw;
    }
#else
    const FpGuard guard;
    return body();
#endif
}

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_FP_GUARD_H
