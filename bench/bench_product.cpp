// Products and transposes: Velkora against OpenBLAS (one thread) and memcpy.
// The Eigen peers are in bench_eigen.cpp.
#include <cblas.h>

#include <cstring>

#include "caller_state.h"
#include "sizes.h"
#include "workloads.h"

namespace {

void ProductVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, bench::kProductLeft));
    CMatrix b = bench::Matrix(n, n, bench::Values(n, n, bench::kProductRight));
    for (auto _ : state) {
        CMatrix c;
        c = a * b;
        benchmark::DoNotOptimize(c.m_pData[0][0]);
    }
}

void ProductOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, bench::kProductLeft);
    std::vector<double> b = bench::Values(n, n, bench::kProductRight);
    for (auto _ : state) {
        std::vector<double> c(static_cast<size_t>(n) * n);
        cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n,
                    0.0, c.data(), n);
        benchmark::DoNotOptimize(c.data());
    }
}

// The fit's product: (m+1) x n times n x (m+1).
void FitProductVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m1 = static_cast<int>(state.range(1));
    CMatrix a = bench::Matrix(m1, n, bench::Values(m1, n, bench::kFitLeft));
    CMatrix b = bench::Matrix(n, m1, bench::Values(n, m1, bench::kFitRight));
    for (auto _ : state) {
        CMatrix c;
        c = a * b;
        benchmark::DoNotOptimize(c.m_pData[0][0]);
    }
}

void TransposeVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, bench::kTranspose));
    for (auto _ : state) {
        CMatrix t;
        t = a.Transp();
        benchmark::DoNotOptimize(t.m_pData[0][0]);
    }
}

void TransposeMemcpy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, bench::kTranspose);
    for (auto _ : state) {
        std::vector<double> t(a.size());
        std::memcpy(t.data(), a.data(), a.size() * sizeof(double));
        benchmark::DoNotOptimize(t.data());
    }
}

}  // namespace

BENCHMARK(ProductVelkora)->Name("product/velkora")->Apply(bench::ProductOrders);
// The CMatrix call that velkora_multiply wraps (bench_c_interface.cpp).
BENCHMARK(ProductVelkora)->Name("c_multiply/cmatrix")->Apply(bench::CInterfaceOrders);
BENCHMARK(ProductVelkora)->Name("product_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(ProductOpenBlas)->Name("product/openblas")->Apply(bench::ProductOrders);
BENCHMARK(FitProductVelkora)->Name("fit_product/velkora")->Apply(bench::FitProductShapes);
BENCHMARK(TransposeVelkora)->Name("transpose/velkora")->Apply(bench::TransposeOrders);
BENCHMARK(TransposeMemcpy)->Name("transpose/memcpy")->Apply(bench::TransposeOrders);
