// Shared inputs for the benchmarks: the same pseudo-random data for Velkora
// and for every peer, so that each pair times the same arithmetic. Defined
// in workloads.cpp, built with the library's flags, so that the Eigen file's
// own flags cannot change them.
#ifndef VELKORA_BENCH_WORKLOADS_H
#define VELKORA_BENCH_WORKLOADS_H

#include <vector>

#include "Velkora.h"

namespace bench {

// rows x cols values in [-1, 1), row-major. With a dominant diagonal (the
// default) every pivot of a square matrix is already in place; without it the
// pivot steps move rows and columns as they would on measured data.
std::vector<double> Values(int rows, int cols, unsigned seed, bool dominant = true);

CMatrix Matrix(int rows, int cols, const std::vector<double>& v);

struct Points {
    std::vector<double> x, y;
};

Points FitPoints(int n);

}  // namespace bench

#endif  // VELKORA_BENCH_WORKLOADS_H
