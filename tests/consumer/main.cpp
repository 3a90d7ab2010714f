// Solves a small system and fits a line with an installed Velkora; prints
// "consumer ok" when both come out right.
#include <cstdio>

#include "Velkora.h"

int main() {
    CMatrix a(2, 2, true), b(1, 2, true);
    a.Init(0, 0, 1); a.Init(1, 0, 2);
    a.Init(0, 1, 1); a.Init(1, 1, 1);
    b.Init(0, 0, 4); b.Init(0, 1, 3);
    double x[2];
    if (a.Gauss(b, x) == nullptr || x[0] != 2.0 || x[1] != 1.0) return 1;

    double abscissas[3] = {0, 1, 2}, ordinates[3] = {1, 3, 5}, c[2];
    double* points[2] = {ordinates, abscissas};
    if (Mnkm(3, 1, points, c) == nullptr || Round(Gorner(c, 10.0, 1)) != 21) return 1;

    try {
        CMatrix impossible(-1, 1, true);
        return 1;
    } catch (const char*) {
    }
    std::puts("consumer ok");
    return 0;
}
