#include "workloads.h"

#include <cmath>
#include <map>
#include <random>
#include <utility>

namespace bench {

std::vector<double> Values(int rows, int cols, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> v(static_cast<size_t>(rows) * cols);
    for (double& x : v) x = dist(gen);
    return v;
}

namespace {

// Where the largest element of one column of a (row-major, n x n) stands,
// from row `from` on; the uppermost of equals.
int LargestInColumn(const std::vector<double>& a, int n, int column, int from) {
    int largest = from;
    for (int r = from + 1; r < n; ++r)
        if (std::fabs(a[static_cast<size_t>(r) * n + column]) >
            std::fabs(a[static_cast<size_t>(largest) * n + column]))
            largest = r;
    return largest;
}

int LargestInRow(const std::vector<double>& a, int n, int row, int from) {
    const double* r = a.data() + static_cast<size_t>(row) * n;
    int largest = from;
    for (int c = from + 1; c < n; ++c)
        if (std::fabs(r[c]) > std::fabs(r[largest])) largest = c;
    return largest;
}

// Values(n, n, seed) with its rows and columns in the order of its
// elimination by rook pivoting: each pivot the largest element of both its
// row and its column in what is left to eliminate. Every rule above then
// finds each pivot in place. The elimination here takes each step's terms
// as Velkora's does (factor = a[r][s] / a[s][s], then a[r][c] - factor *
// a[s][c] for every c from s on), so what is left after each step is what
// Velkora's Det and Gauss see, to the bit.
std::vector<double> BuildPivotsInPlace(int n, unsigned seed) {
    const std::vector<double> values = Values(n, n, seed);
    std::vector<double> a = values;
    std::vector<int> rowOf(n), columnOf(n);  // where each row and column came from
    for (int i = 0; i < n; ++i) rowOf[i] = columnOf[i] = i;
    auto at = [&a, n](int r, int c) -> double& { return a[static_cast<size_t>(r) * n + c]; };
    for (int s = 0; s < n; ++s) {
        // The largest of a column, then of its row, and so on: each turn a
        // strictly larger element, until one is the largest of both.
        int row = LargestInColumn(a, n, s, s), column = s;
        for (;;) {
            const int c = LargestInRow(a, n, row, s);
            if (c == column) break;
            const int r = LargestInColumn(a, n, c, s);
            column = c;
            if (r == row) break;
            row = r;
        }
        for (int c = 0; c < n; ++c) std::swap(at(s, c), at(row, c));
        for (int r = 0; r < n; ++r) std::swap(at(r, s), at(r, column));
        std::swap(rowOf[s], rowOf[row]);
        std::swap(columnOf[s], columnOf[column]);
        for (int r = s + 1; r < n; ++r) {
            const double factor = at(r, s) / at(s, s);
            for (int c = s; c < n; ++c) at(r, c) = at(r, c) - factor * at(s, c);
        }
    }
    std::vector<double> placed(values.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            placed[static_cast<size_t>(i) * n + j] =
                values[static_cast<size_t>(rowOf[i]) * n + columnOf[j]];
    return placed;
}

}  // namespace

const std::vector<double>& PivotsInPlace(int n, unsigned seed) {
    static std::map<std::pair<int, unsigned>, std::vector<double>> built;
    auto found = built.find({n, seed});
    if (found == built.end()) found = built.emplace(std::make_pair(n, seed), BuildPivotsInPlace(n, seed)).first;
    return found->second;
}

std::vector<double> Square(int n, unsigned seed, Pivots pivots) {
    return pivots == Pivots::kInPlace ? PivotsInPlace(n, seed) : Values(n, n, seed);
}

std::vector<double> ColumnMajor(const std::vector<double>& rowMajor, int rows, int cols) {
    std::vector<double> v(rowMajor.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            v[static_cast<size_t>(j) * rows + i] = rowMajor[static_cast<size_t>(i) * cols + j];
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
