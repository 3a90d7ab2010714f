// The benchmark inputs as Eigen matrices: the same values as bench::Values,
// in Eigen's default layout (column-major), as its users keep them.
#ifndef VELKORA_BENCH_EIGEN_WORKLOADS_H
#define VELKORA_BENCH_EIGEN_WORKLOADS_H

#include <Eigen/Dense>

#include "workloads.h"

namespace bench {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// rows x cols row-major values into Eigen's default matrix.
inline Eigen::MatrixXd EigenMatrix(int rows, int cols, const std::vector<double>& v) {
    return Eigen::Map<const RowMajor>(v.data(), rows, cols);
}

}  // namespace bench

#endif  // VELKORA_BENCH_EIGEN_WORKLOADS_H
