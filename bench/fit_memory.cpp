// Peak memory of a least-squares fit of 10^6 points:
//   fit_memory DEGREE          prints the peak resident size (KiB) of making the points
//   fit_memory DEGREE --fit    the same, then fitting them
// bench/run runs both in fresh processes; the difference is the fit's own.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "workloads.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int degree = std::atoi(argv[1]);
    bench::Points p = bench::FitPoints(1000000);
    std::vector<double> c(degree + 1);
    double* points[2] = {p.y.data(), p.x.data()};
    if (argc > 2 && std::strcmp(argv[2], "--fit") == 0) Mnkm(1000000, degree, points, c.data());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
}
