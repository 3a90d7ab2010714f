// How a fuzz target reports a finding: the mismatch named on standard error,
// then abort(), which the fuzzer records with the input that caused it.
#ifndef VELKORA_FUZZ_FUZZ_CHECK_H
#define VELKORA_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void Mismatch(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Mismatch(what);
}

#endif  // VELKORA_FUZZ_FUZZ_CHECK_H
