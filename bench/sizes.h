// The orders and shapes every benchmark of one workload runs at, shared by
// the translation units of Velkora and of its peers so that each pair times
// the same arguments.
#ifndef VELKORA_BENCH_SIZES_H
#define VELKORA_BENCH_SIZES_H

#include <benchmark/benchmark.h>

namespace bench {

inline void ProductOrders(benchmark::internal::Benchmark* b) {
    for (int n : {4, 8, 16, 64, 256, 512, 1024}) b->Arg(n);
}
inline void FitProductShapes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10000}) b->Args({n, 4})->Args({n, 11});
}
inline void TransposeOrders(benchmark::internal::Benchmark* b) {
    for (int n : {64, 128, 256, 512, 1024}) b->Arg(n);
}
// Det and Gauss, with pivots in place (bench::PivotsInPlace) and moving
// (bench::Values).
inline void EliminationOrders(benchmark::internal::Benchmark* b) {
    for (int n : {4, 8, 16, 64, 256, 512, 1024}) b->Arg(n);
}
// The C interface against the CMatrix call it wraps.
inline void CInterfaceOrders(benchmark::internal::Benchmark* b) {
    for (int n : {16, 256}) b->Arg(n);
}
inline void RankOrders(benchmark::internal::Benchmark* b) {
    for (int n : {16, 64, 256}) b->Arg(n);
}
// Points and degree; the GSL peer stops at 10^6 points, whose table of
// powers it must hold whole.
inline void FitSizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10000, 1000000, 10000000}) b->Args({n, 3})->Args({n, 10});
}
inline void GslFitSizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10000, 1000000}) b->Args({n, 3})->Args({n, 10});
}

// Seeds of the inputs, one per workload, shared by Velkora and its peers.
enum Seed : unsigned {
    kProductLeft = 1, kProductRight = 2, kFitLeft = 3, kFitRight = 4, kTranspose = 5,
    kDet = 11, kGauss = 12, kGaussRhs = 13, kRank = 14, kDetMoving = 15, kGaussMoving = 16,
};

}  // namespace bench

#endif  // VELKORA_BENCH_SIZES_H
