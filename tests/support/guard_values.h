// What no computation writes, for filling outputs before a call so that an
// element the call writes, or one it should have and did not, shows: a
// quiet NaN with a payload of its own, and an int no call gives.
#ifndef VELKORA_TESTS_SUPPORT_GUARD_VALUES_H
#define VELKORA_TESTS_SUPPORT_GUARD_VALUES_H

#include <cstdint>
#include <cstring>

namespace testguard {

constexpr std::uint64_t kGuardBits = 0x7ff8c0ffee15deadULL;
constexpr int kGuardInt = -0x5eed;

inline double Guard() {
    double v;
    std::memcpy(&v, &kGuardBits, sizeof v);
    return v;
}

}  // namespace testguard

#endif  // VELKORA_TESTS_SUPPORT_GUARD_VALUES_H
