// The floating-point states a calling program may leave the processor in:
// the library must give the same bits under each and give the state back.
#ifndef VELKORA_TESTS_GOLDEN_CALLER_STATES_H
#define VELKORA_TESTS_GOLDEN_CALLER_STATES_H

#include "core/fp_guard.h"

namespace golden {

struct CallerState {
    const char* name;
    velkora::fp::Control control;
};

#if defined(VELKORA_FP_MXCSR)
constexpr velkora::fp::Control kBase = velkora::fp::kStandard;
inline constexpr CallerState kCallerStates[] = {
    {"flush-to-zero and denormals-are-zero", kBase | 0x8040u},
    {"rounding down", kBase | 0x2000u},
    {"rounding up", kBase | 0x4000u},
    {"rounding toward zero", kBase | 0x6000u},
    {"invalid and divide-by-zero unmasked", kBase & ~0x0280u},
    {"all of them, rounding up", (kBase & ~0x0280u) | 0xC040u},
};
#elif defined(VELKORA_FP_FPCR)
constexpr velkora::fp::Control kBase = velkora::fp::kStandard;
inline constexpr CallerState kCallerStates[] = {
    {"flush-to-zero", kBase | (1ull << 24)},
    {"rounding up", kBase | (1ull << 22)},
    {"rounding down", kBase | (2ull << 22)},
    {"rounding toward zero", kBase | (3ull << 22)},
    {"invalid and divide-by-zero trapped", kBase | (1ull << 8) | (1ull << 9)},
    {"default NaN", kBase | (1ull << 25)},
    {"all of them, rounding up", kBase | (1ull << 22) | (1ull << 24) | (1ull << 25) | (3ull << 8)},
};
#else
// No control register known on this processor: only the standard state.
inline constexpr CallerState kCallerStates[] = {{"the standard state", 0}};
#endif

}  // namespace golden

#endif  // VELKORA_TESTS_GOLDEN_CALLER_STATES_H
