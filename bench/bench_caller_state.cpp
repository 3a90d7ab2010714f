// One call of a small entry point, Gorner of degree 4, from a caller in the
// standard floating-point state and from a flush-to-zero caller: the fixed
// cost of the floating-point guard against a call that does almost nothing
// else. (product/, det/ and gauss/ have their flush-to-zero twins beside
// them.)
#include <vector>

#include <benchmark/benchmark.h>

#include "caller_state.h"
#include "workloads.h"

namespace {

void HornerCall(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> c = bench::Values(1, n + 1, 6);
    double x = 0.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(Gorner(c.data(), x, n));
    }
}

}  // namespace

BENCHMARK(HornerCall)->Name("horner_call/velkora")->Arg(4);
BENCHMARK(HornerCall)->Name("horner_call_ftz_caller/velkora")->Arg(4)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
