// Every Eigen benchmark, in a translation unit of its own built as Eigen's
// users build it: -O3 -march=native (AVX2 and FMA on this machine), the
// compiler's own contraction of multiplies and adds; single-threaded.
#include <Eigen/Dense>

#include "eigen_workloads.h"
#include "sizes.h"

namespace {

using bench::EigenMatrix;
using bench::RowMajor;

// rows x inner times inner x cols, the factors from the two seeds.
void Multiply(benchmark::State& state, int rows, int inner, int cols, unsigned left, unsigned right) {
    RowMajor a = EigenMatrix(rows, inner, left);
    RowMajor b = EigenMatrix(inner, cols, right);
    for (auto _ : state) {
        RowMajor c(rows, cols);
        c.noalias() = a * b;
        benchmark::DoNotOptimize(c.data());
    }
}

void ProductEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Multiply(state, n, n, n, bench::kProductLeft, bench::kProductRight);
}

// The fit's product: (m+1) x n times n x (m+1).
void FitProductEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m1 = static_cast<int>(state.range(1));
    Multiply(state, m1, n, m1, bench::kFitLeft, bench::kFitRight);
}

void TransposeEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, bench::kTranspose);
    for (auto _ : state) {
        RowMajor t = a.transpose();
        benchmark::DoNotOptimize(t.data());
    }
}

template <unsigned kSeed, bool kDominant>
void DetEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, kSeed, kDominant);
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::PartialPivLU<RowMajor>(a).determinant());
}

template <unsigned kSeed, bool kDominant>
void GaussEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, kSeed, kDominant);
    Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(bench::Values(n, 1, bench::kGaussRhs).data(), n);
    for (auto _ : state) {
        Eigen::VectorXd x = Eigen::PartialPivLU<RowMajor>(a).solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}

void RankEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RowMajor a = EigenMatrix(n, n, bench::kRank);
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::FullPivLU<RowMajor>(a).rank());
}

}  // namespace

BENCHMARK(ProductEigen)->Name("product/eigen")->Apply(bench::ProductOrders);
BENCHMARK(FitProductEigen)->Name("fit_product/eigen")->Apply(bench::FitProductShapes);
BENCHMARK(TransposeEigen)->Name("transpose/eigen")->Apply(bench::TransposeOrders);
BENCHMARK(DetEigen<bench::kDet, true>)->Name("det/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(DetEigen<bench::kDetMoving, false>)->Name("det_moving/eigen")->Apply(bench::MovingOrders);
BENCHMARK(GaussEigen<bench::kGauss, true>)->Name("gauss/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(GaussEigen<bench::kGaussMoving, false>)->Name("gauss_moving/eigen")->Apply(bench::MovingOrders);
BENCHMARK(RankEigen)->Name("rank/eigen")->Apply(bench::RankOrders);
