// Determinant, solve and rank: Velkora against OpenBLAS/LAPACKE (dgetrf for
// the determinant, dgesv for the solve), with pivots in place (a dominant
// diagonal) and moving (random systems). The Eigen peers are in
// bench_eigen.cpp.
#include <lapacke.h>

#include "caller_state.h"
#include "sizes.h"
#include "workloads.h"

namespace {

template <unsigned kSeed, bool kDominant>
void DetVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, kSeed, kDominant));
    for (auto _ : state) benchmark::DoNotOptimize(a.Det());
}

template <unsigned kSeed, bool kDominant>
void DetOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, kSeed, kDominant);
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
template <unsigned kSeed, bool kDominant>
void GaussVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values = bench::Values(n, n, kSeed, kDominant);
    std::vector<double> rhs = bench::Values(n, 1, bench::kGaussRhs);
    CMatrix a = bench::Matrix(n, n, values), b = bench::Matrix(n, 1, rhs);
    std::vector<double> x(n);
    for (auto _ : state) {
        CMatrix work, column;
        work = a * 1.0;
        column = b * 1.0;
        benchmark::DoNotOptimize(work.Gauss(column, x.data()));
    }
}

template <unsigned kSeed, bool kDominant>
void GaussOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a = bench::Values(n, n, kSeed, kDominant);
    std::vector<double> b = bench::Values(n, 1, bench::kGaussRhs);
    for (auto _ : state) {
        std::vector<double> lu = a, x = b;
        std::vector<lapack_int> pivots(n);
        LAPACKE_dgesv(LAPACK_ROW_MAJOR, n, 1, lu.data(), n, pivots.data(), x.data(), 1);
        benchmark::DoNotOptimize(x.data());
    }
}

void RankVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, bench::kRank));
    for (auto _ : state) benchmark::DoNotOptimize(a.Rang());
}

}  // namespace

BENCHMARK(DetVelkora<bench::kDet, true>)->Name("det/velkora")->Apply(bench::EliminationOrders);
BENCHMARK(DetVelkora<bench::kDet, true>)->Name("det_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(DetOpenBlas<bench::kDet, true>)->Name("det/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(DetVelkora<bench::kDetMoving, false>)->Name("det_moving/velkora")->Apply(bench::MovingOrders);
BENCHMARK(DetOpenBlas<bench::kDetMoving, false>)->Name("det_moving/openblas")->Apply(bench::MovingOrders);
BENCHMARK(GaussVelkora<bench::kGauss, true>)->Name("gauss/velkora")->Apply(bench::EliminationOrders);
BENCHMARK(GaussVelkora<bench::kGauss, true>)->Name("gauss_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(GaussOpenBlas<bench::kGauss, true>)->Name("gauss/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(GaussVelkora<bench::kGaussMoving, false>)->Name("gauss_moving/velkora")->Apply(bench::MovingOrders);
BENCHMARK(GaussOpenBlas<bench::kGaussMoving, false>)->Name("gauss_moving/openblas")->Apply(bench::MovingOrders);
BENCHMARK(RankVelkora)->Name("rank/velkora")->Apply(bench::RankOrders);
