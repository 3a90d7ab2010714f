// The benchmark inputs as Eigen matrices: the same values as bench::Values,
// row-major like Velkora's rows.
#ifndef VELKORA_BENCH_EIGEN_WORKLOADS_H
#define VELKORA_BENCH_EIGEN_WORKLOADS_H

#include <Eigen/Dense>

#include "workloads.h"

namespace bench {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

inline RowMajor EigenMatrix(int rows, int cols, unsigned seed, bool dominant = true) {
    const std::vector<double> v = Values(rows, cols, seed, dominant);
    return Eigen::Map<const RowMajor>(v.data(), rows, cols);
}

}  // namespace bench

#endif  // VELKORA_BENCH_EIGEN_WORKLOADS_H
