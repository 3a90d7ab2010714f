// The C interface against the CMatrix call it wraps, at orders 16 and 256:
// velkora_det against Det, velkora_solve against Gauss on copies (the
// caller's system copied into matrices made once, as the C interface must
// copy it: Gauss works in place), velkora_multiply against the product into
// a new matrix. The C caller's arrays are row-major and made once; the
// interface's own copies, views and results are all in its time.
#include <vector>

#include "sizes.h"
#include "velkora_c.h"
#include "workloads.h"

namespace {

void CDet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = bench::Values(n, n, bench::kDetMoving);
    double det = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkora_det(n, a.data(), &det));
        benchmark::DoNotOptimize(det);
    }
}

void CSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = bench::Values(n, n, bench::kGaussMoving);
    const std::vector<double> b = bench::Values(n, 1, bench::kGaussRhs);
    std::vector<double> x(n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkora_solve(n, a.data(), b.data(), x.data()));
        benchmark::DoNotOptimize(x.data());
    }
}

void CMultiply(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = bench::Values(n, n, bench::kProductLeft);
    const std::vector<double> b = bench::Values(n, n, bench::kProductRight);
    std::vector<double> c(static_cast<size_t>(n) * n);
    for (auto _ : state) {
        benchmark::DoNotOptimize(velkora_multiply(n, n, n, a.data(), b.data(), c.data()));
        benchmark::DoNotOptimize(c.data());
    }
}

}  // namespace

BENCHMARK(CDet)->Name("c_det/velkora")->Apply(bench::CInterfaceOrders);
BENCHMARK(CSolve)->Name("c_solve/velkora")->Apply(bench::CInterfaceOrders);
BENCHMARK(CMultiply)->Name("c_multiply/velkora")->Apply(bench::CInterfaceOrders);
// The CMatrix calls they wrap, c_*/cmatrix, are the elimination's and the
// product's own benchmarks on the same matrices (bench_elimination.cpp,
// bench_product.cpp).
