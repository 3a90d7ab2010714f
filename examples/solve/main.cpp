// solve: solves a linear system with Velkora and checks the residual.
//
// Written with velkora::Matrix, the value-type face of the library: solve
// leaves A and b as they are (it eliminates copies of its own), so the
// residual b - A x comes from the same A with the library's own product.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "program.h"
#include "velkora/matrix.hpp"

namespace {

const char* kHelp =
    "solve: solves a fixed 4 x 4 linear system A x = b with Velkora's Gauss\n"
    "\n"
    "usage: solve [--]\n"
    "\n"
    "Reads no file and takes no argument: the system is built in. Prints the\n"
    "unknowns and the largest residual |b - A x|, computed with the library's\n"
    "own product.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "  --           end of the options (nothing may follow)\n"
    "\n"
    "Exit status: 0 when the residual is below 1e-12, 1 when the system is\n"
    "singular, the residual is larger or the output cannot be written, 2 for a\n"
    "wrong command line.\n";

int Fail(const std::string& message, int status = 1) { return ::Fail("solve", message, status); }

int Run() {
    const velkora::Matrix a{{4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, -3, 2, 7}};
    const std::vector<double> b = {20, 9, -3, 11};

    const std::optional<std::vector<double>> x = velkora::solve(a, b);
    if (!x) return Fail("the system is singular");

    const velkora::Matrix product = a * *x;  // A x, one column
    double largest = 0.0;
    for (int i = 0; i < a.rows(); ++i) {
        std::printf("x[%d] = %.17g\n", i, (*x)[i]);
        largest = std::fmax(largest, std::fabs(b[i] - product(i, 0)));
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
    // "--" ends the options, as in the other programs; no argument may follow.
    if (argc > 2 || (argc == 2 && arg != "--")) {
        return Fail("usage: solve [--] (solve --help explains)", 2);
    }
    return RunReportingFailures("solve", [&] { return Run(); });
}
