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

#include "options.h"
#include "program.h"
#include "velkora/matrix.hpp"

namespace {

const char* kUsage = "usage: solve [OPTION]... [--]";

const std::vector<KnownOption> kOptions = {
    {"help", 'h', nullptr, "print this help and exit"},
    {"version", 'V', nullptr, "print the version and exit"},
};

const std::string kHelp = std::string(
    "solve: solves a fixed 4 x 4 linear system A x = b with Velkora's Gauss\n"
    "\n") + kUsage + "\n"
    "\n"
    "Reads no file and takes no argument: the system is built in. Prints the\n"
    "unknowns and the largest residual |b - A x|, computed with the library's\n"
    "own product.\n"
    "\n"
    "options:\n" +
    OptionsHelp(kOptions, "end of the options (nothing may follow)") +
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
    IgnoreFileSizeSignal();
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, kOptions, line, error)) {
        return Fail(error + "\n" + kUsage + " (solve --help explains)", 2);
    }
    // "--" ends the options, as in the other programs; no argument may follow.
    if (!line.operands.empty()) {
        return Fail("takes no argument, got \"" + line.operands.front() + "\": the system is built in\n" +
                        kUsage + " (solve --help explains)",
                    2);
    }
    for (const GivenOption& given : line.options) {
        if (std::string(given.option->name) == "help") return PrintAll("solve", kHelp);
        if (std::string(given.option->name) == "version") {
            return PrintAll("solve", VersionLine("solve"));
        }
    }
    return RunReportingFailures("solve", [&] { return Run(); });
}
