// Determinant, solve and rank: Velkora against OpenBLAS's LAPACK (dgetrf for
// the determinant, dgesv for the solve), called column-major through
// LAPACKE as its users call it, so that nothing is transposed on the way in
// or out. Each with pivots in place and moving (bench::Pivots). The Eigen
// peers are in bench_eigen.cpp.
#include <lapacke.h>

#include <algorithm>
#include <cstring>

#include "caller_state.h"
#include "sizes.h"
#include "workloads.h"

namespace {

using bench::Pivots;

template <unsigned kSeed, Pivots kPivots>
void DetVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Square(n, kSeed, kPivots));
    for (auto _ : state) benchmark::DoNotOptimize(a.Det());
}

// dgetrf factors in place: each iteration copies the matrix into an array
// made once, and the timing includes the copy.
template <unsigned kSeed, Pivots kPivots>
void DetOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = bench::ColumnMajor(bench::Square(n, kSeed, kPivots), n, n);
    std::vector<double> lu(a.size());
    std::vector<lapack_int> pivots(n);
    for (auto _ : state) {
        std::copy(a.begin(), a.end(), lu.begin());
        LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, lu.data(), n, pivots.data());
        double det = 1.0;
        for (int i = 0; i < n; ++i) {
            const double diagonal = lu[static_cast<size_t>(i) * n + i];
            det *= pivots[i] != i + 1 ? -diagonal : diagonal;
        }
        benchmark::DoNotOptimize(det);
    }
}

// Gauss works in place on the system: each iteration restores it by copying
// its rows into the matrices made once, as the peers copy their arrays, and
// the timing includes the copies.
template <unsigned kSeed, Pivots kPivots>
void GaussVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CMatrix a = bench::Matrix(n, n, bench::Square(n, kSeed, kPivots));
    const CMatrix b = bench::Matrix(n, 1, bench::Values(n, 1, bench::kGaussRhs));
    CMatrix work(n, n, true), column(1, n, true);
    std::vector<double> x(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            std::memcpy(work.m_pData[i], a.m_pData[i], static_cast<size_t>(n) * sizeof(double));
            column.m_pData[i][0] = b.m_pData[i][0];
        }
        benchmark::DoNotOptimize(work.Gauss(column, x.data()));
    }
}

template <unsigned kSeed, Pivots kPivots>
void GaussOpenBlas(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> a = bench::ColumnMajor(bench::Square(n, kSeed, kPivots), n, n);
    const std::vector<double> b = bench::Values(n, 1, bench::kGaussRhs);
    std::vector<double> lu(a.size()), x(n);
    std::vector<lapack_int> pivots(n);
    for (auto _ : state) {
        std::copy(a.begin(), a.end(), lu.begin());
        std::copy(b.begin(), b.end(), x.begin());
        LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, lu.data(), n, pivots.data(), x.data(), n);
        benchmark::DoNotOptimize(x.data());
    }
}

// A random matrix of full rank (no dominant diagonal); the peer is Eigen's
// FullPivLU, in bench_eigen.cpp.
void RankVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMatrix a = bench::Matrix(n, n, bench::Values(n, n, bench::kRank));
    for (auto _ : state) benchmark::DoNotOptimize(a.Rang());
}

}  // namespace

BENCHMARK(DetVelkora<bench::kDet, Pivots::kInPlace>)->Name("det_in_place/velkora")->Apply(bench::EliminationOrders);
BENCHMARK(DetVelkora<bench::kDet, Pivots::kInPlace>)->Name("det_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(DetOpenBlas<bench::kDet, Pivots::kInPlace>)->Name("det_in_place/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(DetVelkora<bench::kDetMoving, Pivots::kMoving>)->Name("det_moving/velkora")->Apply(bench::EliminationOrders);
BENCHMARK(DetOpenBlas<bench::kDetMoving, Pivots::kMoving>)->Name("det_moving/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(GaussVelkora<bench::kGauss, Pivots::kInPlace>)->Name("gauss_in_place/velkora")->Apply(bench::EliminationOrders);
BENCHMARK(GaussVelkora<bench::kGauss, Pivots::kInPlace>)->Name("gauss_ftz_caller/velkora")->Arg(4)->Arg(256)
    ->Setup(bench::FastMathCaller)->Teardown(bench::StandardCaller);
BENCHMARK(GaussOpenBlas<bench::kGauss, Pivots::kInPlace>)->Name("gauss_in_place/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(GaussVelkora<bench::kGaussMoving, Pivots::kMoving>)->Name("gauss_moving/velkora")->Apply(bench::EliminationOrders);
// The CMatrix calls that velkora_det and velkora_solve wrap, on the matrices
// bench_c_interface.cpp passes them (Gauss on copies, as the C interface
// copies the system).
BENCHMARK(DetVelkora<bench::kDetMoving, Pivots::kMoving>)->Name("c_det/cmatrix")->Apply(bench::CInterfaceOrders);
BENCHMARK(GaussVelkora<bench::kGaussMoving, Pivots::kMoving>)->Name("c_solve/cmatrix")->Apply(bench::CInterfaceOrders);
BENCHMARK(GaussOpenBlas<bench::kGaussMoving, Pivots::kMoving>)->Name("gauss_moving/openblas")->Apply(bench::EliminationOrders);
BENCHMARK(RankVelkora)->Name("rank/velkora")->Apply(bench::RankOrders);
