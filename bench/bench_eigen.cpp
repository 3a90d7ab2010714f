// Every Eigen benchmark, in a translation unit of its own built as Eigen's
// users build it: -O3 -march=native (AVX2 and FMA on this machine), the
// compiler's own contraction of multiplies and adds; single-threaded; its
// matrices in its default layout, column-major, with dynamic sizes.
#include <Eigen/Dense>

#include "eigen_workloads.h"
#include "sizes.h"

namespace {

using bench::EigenMatrix;
using bench::Pivots;

// rows x inner times inner x cols, the factors from the two seeds.
void Multiply(benchmark::State& state, int rows, int inner, int cols, unsigned left, unsigned right) {
    const Eigen::MatrixXd a = EigenMatrix(rows, inner, bench::Values(rows, inner, left));
    const Eigen::MatrixXd b = EigenMatrix(inner, cols, bench::Values(inner, cols, right));
    for (auto _ : state) {
        Eigen::MatrixXd c(rows, cols);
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
    const Eigen::MatrixXd a = EigenMatrix(n, n, bench::Values(n, n, bench::kTranspose));
    for (auto _ : state) {
        Eigen::MatrixXd t = a.transpose();
        benchmark::DoNotOptimize(t.data());
    }
}

template <unsigned kSeed, Pivots kPivots>
void DetEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Eigen::MatrixXd a = EigenMatrix(n, n, bench::Square(n, kSeed, kPivots));
    for (auto _ : state) benchmark::DoNotOptimize(a.determinant());
}

template <unsigned kSeed, Pivots kPivots>
void GaussEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Eigen::MatrixXd a = EigenMatrix(n, n, bench::Square(n, kSeed, kPivots));
    const Eigen::VectorXd b = EigenMatrix(n, 1, bench::Values(n, 1, bench::kGaussRhs));
    for (auto _ : state) {
        Eigen::VectorXd x = a.partialPivLu().solve(b);
        benchmark::DoNotOptimize(x.data());
    }
}

void RankEigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Eigen::MatrixXd a = EigenMatrix(n, n, bench::Values(n, n, bench::kRank));
    for (auto _ : state) benchmark::DoNotOptimize(Eigen::FullPivLU<Eigen::MatrixXd>(a).rank());
}

}  // namespace

BENCHMARK(ProductEigen)->Name("product/eigen")->Apply(bench::ProductOrders);
BENCHMARK(FitProductEigen)->Name("fit_product/eigen")->Apply(bench::FitProductShapes);
BENCHMARK(TransposeEigen)->Name("transpose/eigen")->Apply(bench::TransposeOrders);
BENCHMARK(DetEigen<bench::kDet, Pivots::kInPlace>)->Name("det_in_place/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(DetEigen<bench::kDetMoving, Pivots::kMoving>)->Name("det_moving/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(GaussEigen<bench::kGauss, Pivots::kInPlace>)->Name("gauss_in_place/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(GaussEigen<bench::kGaussMoving, Pivots::kMoving>)->Name("gauss_moving/eigen")->Apply(bench::EliminationOrders);
BENCHMARK(RankEigen)->Name("rank/eigen")->Apply(bench::RankOrders);
