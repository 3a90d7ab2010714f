// solve: solves a linear system with Velkora and checks the residual.
//
// Gauss works in place, so the system is kept in a second matrix first; the
// residual b - A x is then computed with the library's own product.
#include <cmath>
#include <cstdio>
#include <string>

#include "Velkora.h"
#include "program.h"

namespace {

const char* kHelp =
    "solve: solves a fixed 4 x 4 linear system A x = b with Velkora's Gauss\n"
    "\n"
    "usage: solve\n"
    "\n"
    "Prints the unknowns and the largest residual |b - A x|, computed with the\n"
    "library's own product.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status: 0 when the residual is below 1e-12, 1 when the system is\n"
    "singular, the residual is larger or the output cannot be written, 2 for a\n"
    "wrong command line.\n";

int Fail(const std::string& message, int status = 1) { return ::Fail("solve", message, status); }

int Run() {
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
    if (system.Gauss(rhs, x) == nullptr) return Fail("the system is singular");

    CMatrix product;
    product = kept * static_cast<const double*>(x);  // A x, one column
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        std::printf("x[%d] = %.17g\n", i, x[i]);
        largest = std::fmax(largest, std::fabs(b[i] - product.Get(0, i)));
    }
    std::printf("largest residual |b - A x| = %.3g\n", largest);
    std::string error;
    if (!FinishOutput(stdout, "standard output", error)) return Fail(error);
    return largest < 1e-12 ? 0 : Fail("the residual is larger than 1e-12");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "--help") return PrintAll("solve", kHelp);
    if (arg == "--version") return PrintAll("solve", VersionLine("solve"));
    if (argc != 1) return Fail("usage: solve (solve --help explains)", 2);
    return RunReportingFailures("solve", [&] { return Run(); });
}
