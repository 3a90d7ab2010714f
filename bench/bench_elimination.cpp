// Determinant, solve and rank: Velkora against Eigen and OpenBLAS/LAPACKE.
#include <lapacke.h>

#include <benchmark/benchmark.h>

#include "caller_state.h"
#include "eigen_workloads.h"
#include "workloads.h"

namespace {

using bench::EigenMatrix;
using bench::RowMajor;

void DetVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, 11));
    for (auto _ : state) benchmark::DoNotOptimize(a.Det());
}

void DetEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 11);
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::PartialPivLU<RowMajor>(a).determinant());
}

void DetOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, 11);
    for (auto _ : state) {
        std::vector<double> lu = a;
        std::vector<lapack_int> pivots(n);
        LAPACKE_dgetrf(LAPACK_ROW_MAJOR, n, n, lu.data(), n, pivots.data());
        double det = 1.0;
        for (int i = 0; i < n; ++i) det *= pivots[i] != i + 1 ? -lu[static_cast<size_t>(i) * n + i] : lu[static_cast<size_t>(i) * n + i];
        benchmark::DoNotOptimize(det);
    }
}

// Gauss works in place: each iteration solves a fresh copy, which the timing
// includes, as it includes the peers' copies.
void GaussVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values = bench::Values(n, n, 12), rhs = bench::Values(n, 1, 13);
    CMatrix a = bench::Matrix(n, n, values), b = bench::Matrix(n, 1, rhs);
    std::vector<double> x(n);
    for (auto _ : state) {
        CMatrix work, column;
        work = a * 1.0;
        column = b * 1.0;
        benchmark::DoNotOptimize(work.Gauss(column, x.data()));
    }
}

void GaussEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 12);
    Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(bench::Values(n, 1, 13).data(), n);
    for (auto _ : state) {
        Eigen::VectorXd x = Eigen::PartialPivLU<RowMajor>(a).solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}

void GaussOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, 12), b = bench::Values(n, 1, 13);
    for (auto _ : state) {
        std::vector<double> lu = a, x = b;
        std::vector<lapack_int> pivots(n);
        LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, 1, lu.data(), n, pivots.data(), x.data(), 1);
        benchmark::DoNotOptimize(x.data());
    }
}

// Without a dominant diagonal: the pivot steps rotate columns and rows.
void DetMovingVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, 15, false));
    for (auto _ : state) benchmark::DoNotOptimize(a.Det());
}

void DetMovingEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 15, false);
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::PartialPivLU<RowMajor>(a).determinant());
}

void RankVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, 14));
    for (auto _ : state) benchmark::DoNotOptimize(a.Rang());
}

void RankEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, 14);
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::FullPivLU<RowMajor>(a).rank());
}

void Orders(benchmark::internal::Benchmark* b) {
    for (int n : {4, 16, 64, 256}) b->Arg(n);
}
void RankOrders(benchmark::internal::Benchmark* b) {
    for (int n : {16, 64, 256}) b->Arg(n);
}

}  // namespace

BENCHMARK(DetVelkora)->Name("det/velkora")->Apply(Orders);
BENCHMARK(DetVelkora)->Name("det_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(DetEigen)->Name("det/eigen")->Apply(Orders);
BENCHMARK(DetOpenBlas)->Name("det/openblas")->Apply(Orders);
BENCHMARK(GaussVelkora)->Name("gauss/velkora")->Apply(Orders);
BENCHMARK(GaussVelkora)->Name("gauss_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(GaussEigen)->Name("gauss/eigen")->Apply(Orders);
BENCHMARK(GaussOpenBlas)->Name("gauss/openblas")->Apply(Orders);
BENCHMARK(DetMovingVelkora)->Name("det_moving/velkora")->Arg(64)->Arg(256);
BENCHMARK(DetMovingEigen)->Name("det_moving/eigen")->Arg(64)->Arg(256);
BENCHMARK(RankVelkora)->Name("rank/velkora")->Apply(RankOrders);
BENCHMARK(RankEigen)->Name("rank/eigen")->Apply(RankOrders);
