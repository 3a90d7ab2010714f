#include "workloads.h"

#include <cmath>
#include <random>

namespace bench {

std::vector<double> Values(int rows, int cols, unsigned seed, bool dominant) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(static_cast<size_t>(rows) * cols);
    for (double& x : v) x = dist(gen);
    if (dominant)
        for (int i = 0; i < rows && i < cols; ++i) v[static_cast<size_t>(i) * cols + i] += cols;
    return v;
}

CMatrix Matrix(int rows, int cols, const std::vector<double>& v) {
    CMatrix m(cols, rows, true);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) m.Init(j, i, v[static_cast<size_t>(i) * cols + j]);
    return m;
}

Points FitPoints(int n) {
    Points p{std::vector<double>(n), std::vector<double>(n)};
    std::mt19937_64 gen(7);
    std::normal_distribution<double> noise(0.0, 0.01);
    for (int k = 0; k < n; ++k) {
        p.x[k] = -1.0 + 2.0 * k / n;
        p.y[k] = std::sin(3.0 * p.x[k]) + noise(gen);
    }
    return p;
}

}  // namespace bench
