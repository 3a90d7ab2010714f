// Shared inputs for the benchmarks: the same pseudo-random data for Velkora
// and for every peer, so that each pair times the same arithmetic. Defined
// in workloads.cpp, built with the library's flags, so that the Eigen file's
// own flags cannot change them.
#ifndef VELKORA_BENCH_WORKLOADS_H
#define VELKORA_BENCH_WORKLOADS_H

#include <vector>

#include "Velkora.h"

namespace bench {

// rows x cols values drawn uniformly from [-1, 1), row-major. As a square
// system these move the pivots of every pivot rule here at almost every
// step: the "moving" case.
std::vector<double> Values(int rows, int cols, unsigned seed);

// An n x n matrix, row-major, whose every pivot already stands where each
// pivot rule here looks for it: Velkora's (the largest element of the
// pivot's row, unless one of its column is strictly larger) and partial
// pivoting's (the largest of its column: LAPACK, Eigen's PartialPivLU).
// It is Values(n, n, seed) with its rows and columns reordered, so that
// the elimination does the arithmetic of a random system (multipliers up
// to 1 in magnitude), not the small steps of a dominant diagonal: the "in
// place" case. Built once per order and seed.
const std::vector<double>& PivotsInPlace(int n, unsigned seed);

// The two pivot patterns of an elimination's input, and the n x n matrix
// of each from one seed: PivotsInPlace or Values.
enum class Pivots { kInPlace, kMoving };
std::vector<double> Square(int n, unsigned seed, Pivots pivots);

// The same values column-major, as LAPACK and Eigen keep a matrix.
std::vector<double> ColumnMajor(const std::vector<double>& rowMajor, int rows, int cols);

CMatrix Matrix(int rows, int cols, const std::vector<double>& v);

struct Points {
    std::vector<double> x, y;
};

Points FitPoints(int n);

}  // namespace bench

#endif  // VELKORA_BENCH_WORKLOADS_H
