// The points of the fit benchmarks, for numpy.polyfit to be timed on the
// very values Velkora is (the accurate fit's steps of refinement depend on
// them):
//   fit_points N
// writes x then y, N doubles each in the machine's byte order, to the
// standard output.
#include <cstdio>
#include <cstdlib>

#include "workloads.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int n = std::atoi(argv[1]);
    if (n < 1) return 2;
    const bench::Points p = bench::FitPoints(n);
    const size_t count = static_cast<size_t>(n);
    if (std::fwrite(p.x.data(), sizeof(double), count, stdout) != count ||
        std::fwrite(p.y.data(), sizeof(double), count, stdout) != count || std::fflush(stdout) != 0)
        return 1;
}
