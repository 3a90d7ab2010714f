// Products and transposes: Velkora against Eigen, OpenBLAS and memcpy.
#include <cblas.h>

#include <cstring>

#include <benchmark/benchmark.h>

#include "caller_state.h"
#include "eigen_workloads.h"
#include "workloads.h"

namespace {

using bench::EigenMatrix;
using bench::RowMajor;

void ProductVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, 1));
    CMatrix b = bench::Matrix(n, n, bench::Values(n, n, 2));
    for (auto _ : state) {
        CMatrix c;
        c = a * b;
        benchmark::DoNotOptimize(c.m_pData[0][0]);
    }
}

void ProductEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 1);
    RowMajor b = EigenMatrix(n, n, 2);
    for (auto _ : state) {
        RowMajor c(n, n);
        c.noalias() = a * b;
        benchmark::DoNotOptimize(c.data());
    }
}

void ProductOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, 1), b = bench::Values(n, n, 2);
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
    CMatrix a = bench::Matrix(m1, n, bench::Values(m1, n, 3));
    CMatrix b = bench::Matrix(n, m1, bench::Values(n, m1, 4));
    for (auto _ : state) {
        CMatrix c;
        c = a * b;
        benchmark::DoNotOptimize(c.m_pData[0][0]);
    }
}

void FitProductEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m1 = static_cast<int>(state.range(1));
    RowMajor a = EigenMatrix(m1, n, 3);
    RowMajor b = EigenMatrix(n, m1, 4);
    for (auto _ : state) {
        RowMajor c(m1, m1);
        c.noalias() = a * b;
        benchmark::DoNotOptimize(c.data());
    }
}

void TransposeVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, 5));
    for (auto _ : state) {
        CMatrix t;
        t = a.Transp();
        benchmark::DoNotOptimize(t.m_pData[0][0]);
    }
}

void TransposeMemcpy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, 5);
    for (auto _ : state) {
        std::vector<double> t(a.size());
        std::memcpy(t.data(), a.data(), a.size() * sizeof(double));
        benchmark::DoNotOptimize(t.data());
    }
}

void TransposeEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 5);
    for (auto _ : state) {
        RowMajor t = a.transpose();
        benchmark::DoNotOptimize(t.data());
    }
}

void Squares(benchmark::internal::Benchmark* b) {
    for (int n : {4, 8, 16, 64, 256, 512}) b->Arg(n);
}
void FitShapes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10000}) b->Args({n, 4})->Args({n, 11});
}
void TransposeSizes(benchmark::internal::Benchmark* b) {
    for (int n : {64, 128, 256, 512, 1024}) b->Arg(n);
}

}  // namespace

BENCHMARK(ProductVelkora)->Name("product/velkora")->Apply(Squares);
BENCHMARK(ProductVelkora)->Name("product_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(ProductEigen)->Name("product/eigen")->Apply(Squares);
BENCHMARK(ProductOpenBlas)->Name("product/openblas")->Apply(Squares);
BENCHMARK(FitProductVelkora)->Name("fit_product/velkora")->Apply(FitShapes);
BENCHMARK(FitProductEigen)->Name("fit_product/eigen")->Apply(FitShapes);
BENCHMARK(TransposeVelkora)->Name("transpose/velkora")->Apply(TransposeSizes);
BENCHMARK(TransposeMemcpy)->Name("transpose/memcpy")->Apply(TransposeSizes);
BENCHMARK(TransposeEigen)->Name("transpose/eigen")->Apply(TransposeSizes);
