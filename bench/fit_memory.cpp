// Peak memory of a least-squares fit:
//   fit_memory DEGREE [--fit | --centred | --precise] [POINTS]
// makes POINTS points (10^6 unless given) and fits them with Mnkm (--fit) or
// velkora_fit in its centred or its precise mode, or not at all; prints
// three peak resident sizes (KiB): after making the points, after fitting
// the first 1000 of them, and after fitting them all. bench/run compares the
// last peak with and without a fit, in fresh processes; and the three peaks
// of one process: the first fit's growth is what any fit of the degree
// takes (the code's pages, the working block), the whole fit's growth after
// it what the number of points adds, to the page, as the points are all the
// process holds besides.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "velkora_c.h"
#include "workloads.h"

namespace {

long Peak() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr int kFirstPoints = 1000;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int degree = std::atoi(argv[1]);
    const char* fit = argc > 2 ? argv[2] : "";
    const int n = argc > 3 ? std::atoi(argv[3]) : 1000000;
    if (degree < 0 || n < degree + 1) return 2;
    const bool plain = std::strcmp(fit, "--fit") == 0;
    const bool centred = std::strcmp(fit, "--centred") == 0;
    const bool precise = std::strcmp(fit, "--precise") == 0;
    if (!plain && !centred && !precise && *fit != '\0') return 2;

    bench::Points p = bench::FitPoints(n);
    std::vector<double> c(degree + 1);
    double* points[2] = {p.y.data(), p.x.data()};
    auto fitFirst = [&](int count) {
        if (plain) {
            Mnkm(count, degree, points, c.data());
        } else if (centred || precise) {
            const int mode = precise ? VELKORA_FIT_PRECISE : VELKORA_FIT_CENTRED;
            if (velkora_fit(count, p.x.data(), p.y.data(), nullptr, degree, mode, c.data(), nullptr,
                            nullptr, nullptr) != VELKORA_OK)
                std::exit(1);
        }
    };
    const long made = Peak();
    fitFirst(n < kFirstPoints ? n : kFirstPoints);
    const long first = Peak();
    fitFirst(n);
    std::printf("%ld %ld %ld\n", made, first, Peak());
}
