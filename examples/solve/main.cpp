// solve: solves a linear system with Velkora and checks the residual.
//
// Gauss works in place, so the system is kept in a second matrix first; the
// residual b - A x is then computed with the library's own product.
#include <cmath>
#include <cstdio>

#include "Velkora.h"

int main() {
    const int n = 4;
    const double a[n][n] = {{4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, -3, 2, 7}};
    const double b[n] = {20, 9, -3, 11};

    CMatrix system(n, n, true), kept(n, n, true), rhs(1, n, true);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            system.Init(j, i, a[i][j]);
            kept.Init(j, i, a[i][j]);
        }
        rhs.Init(0, i, b[i]);
    }

    double x[n];
    if (system.Gauss(rhs, x) == nullptr) {
        std::fprintf(stderr, "solve: the system is singular\n");
        return 1;
    }

    CMatrix product;
    product = kept * static_cast<const double*>(x);  // A x, one column
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        std::printf("x[%d] = %.17g\n", i, x[i]);
        largest = std::fmax(largest, std::fabs(b[i] - product.Get(0, i)));
    }
    std::printf("largest residual |b - A x| = %.3g\n", largest);
    return largest < 1e-12 ? 0 : 1;
}
