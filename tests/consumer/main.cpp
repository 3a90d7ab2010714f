// Solves a small system and fits a line with an installed Velkora, once
// through CMatrix and once through velkora::Matrix; prints "consumer ok"
// when everything comes out right. Built with VELKORA_CORE_ONLY (the Visual
// C++ flavour's test, which has no C++ standard library here) it uses
// CMatrix alone.
#include <cstdio>

#include "Velkora.h"
#if !defined(VELKORA_CORE_ONLY)
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <velkora/matrix.hpp>
#endif

namespace {

bool CoreInterface() {
    CMatrix a(2, 2, true), b(1, 2, true);
    a.Init(0, 0, 1); a.Init(1, 0, 2);
    a.Init(0, 1, 1); a.Init(1, 1, 1);
    b.Init(0, 0, 4); b.Init(0, 1, 3);
    double x[2];
    if (a.Gauss(b, x) == nullptr || x[0] != 2.0 || x[1] != 1.0) return false;

    double abscissas[3] = {0, 1, 2}, ordinates[3] = {1, 3, 5}, c[2];
    double* points[2] = {ordinates, abscissas};
    if (Mnkm(3, 1, points, c) == nullptr || Round(Gorner(c, 10.0, 1)) != 21) return false;

    try {
        CMatrix impossible(-1, 1, true);
        return false;
    } catch (const char*) {
    }
    return true;
}

#if !defined(VELKORA_CORE_ONLY)
bool MatrixLayer() {
    const velkora::Matrix a{{1, 2}, {1, 1}};
    const std::optional<std::vector<double>> x = velkora::solve(a, {4, 3});
    if (!x || *x != std::vector<double>{2, 1}) return false;
    if (a * a.transpose() * 2.0 != (velkora::Matrix{{10, 6}, {6, 4}})) return false;

    const std::optional<velkora::Polynomial> line = velkora::polyfit({0, 1, 2}, {1, 3, 5}, 1);
    if (!line || velkora::round_half_toward_zero((*line)(10.0)) != 21) return false;

    try {
        (void)velkora::det(velkora::Matrix(2, 3));
        return false;
    } catch (const std::invalid_argument&) {
    }
    return true;
}
#else
bool MatrixLayer() { return true; }
#endif

}  // namespace

int main() {
    if (!CoreInterface() || !MatrixLayer()) return 1;
    std::puts("consumer ok");
    return 0;
}
