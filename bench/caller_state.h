// A caller whose floating-point state is not the standard one: flush-to-zero
// and denormals-are-zero, as a program built with -Ofast sets them at
// start-up. A benchmark given these as Setup and Teardown runs the library
// from such a caller, so that every call loads the standard state and
// restores the caller's; beside the same benchmark from a standard caller it
// shows what that costs.
#ifndef VELKORA_BENCH_CALLER_STATE_H
#define VELKORA_BENCH_CALLER_STATE_H

#include <benchmark/benchmark.h>

#include "core/fp_guard.h"

namespace bench {

inline void FastMathCaller(const benchmark::State&) {
#if defined(VELKORA_FP_MXCSR)
    velkora::fp::Write(velkora::fp::Read() | 0x8040u);
#elif defined(VELKORA_FP_FPCR)
    velkora::fp::Write(velkora::fp::Read() | (1ull << 24));
#endif
}

inline void StandardCaller(const benchmark::State&) {
    velkora::fp::Write((velkora::fp::Read() & ~velkora::fp::kControlBits) | velkora::fp::kStandard);
}

}  // namespace bench

#endif  // VELKORA_BENCH_CALLER_STATE_H
