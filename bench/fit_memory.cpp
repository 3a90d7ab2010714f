// Peak memory of one least-squares fit of 10^6 points: the growth of the
// process's peak resident size across the call, the points excluded.
#include <sys/resource.h>

#include <cstdio>

#include "workloads.h"

namespace {
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
}  // namespace

int main() {
    for (int degree : {3, 10}) {
        bench::Points p = bench::FitPoints(1000000);
        std::vector<double> c(degree + 1);
        double* points[2] = {p.y.data(), p.x.data()};
        const long before = PeakKilobytes();
        Mnkm(1000000, degree, points, c.data());
        std::printf("fit of 10^6 points, degree %d: peak memory +%ld KiB\n", degree,
                    PeakKilobytes() - before);
    }
}
