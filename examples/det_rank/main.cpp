// det_rank: the determinant and the rank of a matrix read from a file.
//
//   det_rank [--] FILE     ("-" for standard input)
//
// FILE holds one row of the matrix a line, finite numbers separated by
// blanks; '#' starts a comment, blank lines are skipped. The determinant is
// printed for a square matrix; one beyond the range of doubles as its sign
// and the logarithm of its magnitude.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Velkora.h"
#include "number.h"
#include "program.h"
#include "text.h"

namespace {

const char* kHelp =
    "det_rank: the determinant and the rank of a matrix, with Velkora\n"
    "\n"
    "usage: det_rank [--] FILE\n"
    "\n"
    "FILE holds one row of the matrix a line, finite numbers separated by blanks;\n"
    "'#' starts a comment and blank lines are skipped; \"-\" reads standard input.\n"
    "Prints the matrix's size, its determinant when it is square, and its rank:\n"
    "the number of pivots above 1e-10 in absolute value under complete pivoting.\n"
    "A determinant of 0 means that a pivot of the elimination was not above\n"
    "1e-10, or, when the program says so, that every pivot was but their product\n"
    "is below the range of doubles. A determinant beyond the range of doubles is\n"
    "given by its sign and log10 of its magnitude.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "  --           end of the options: the next argument is the file\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read or holds no matrix,\n"
    "or the output cannot be written; 2 for a wrong command line.\n";

int Fail(const std::string& message, int status = 1) {
    return ::Fail("det_rank", message, status);
}

// The sign and log10 of the magnitude of the determinant, from the matrix
// with each row scaled by the power of two that brings its largest element
// to [0.5, 1): exact, and det = det(scaled) * 2^(sum of the exponents).
// False when the scaled determinant is 0 or not finite either.
bool LogDeterminant(const std::vector<std::vector<double>>& rows, int& sign, double& log10) {
    const int n = static_cast<int>(rows.size());
    CMatrix scaled(n, n, true);
    double exponents = 0;
    for (int i = 0; i < n; ++i) {
        double largest = 0;
        for (double v : rows[i]) largest = std::fmax(largest, std::fabs(v));
        int e = 0;
        if (largest > 0) std::frexp(largest, &e);
        exponents += e;
        for (int j = 0; j < n; ++j) scaled.Init(j, i, std::ldexp(rows[i][j], -e));
    }
    const double d = scaled.Det();
    if (d == 0 || !std::isfinite(d)) return false;
    sign = d < 0 ? -1 : 1;
    log10 = std::log10(std::fabs(d)) + exponents * std::log10(2.0);
    return true;
}

// "about -2.5e+412 (sign -, log10 |det| 412.39794)".
std::string LogText(int sign, double log10) {
    const double exponent = std::floor(log10);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "about %s%.4fe%+.0f (sign %c, log10 |det| %.6f)",
                  sign < 0 ? "-" : "", std::pow(10.0, log10 - exponent), exponent,
                  sign < 0 ? '-' : '+', log10);
    return buffer;
}

int Run(const std::string& path) {
    std::string error;
    std::ifstream file;
    const bool standardInput = path == "-";
    const std::string source = standardInput ? "<stdin>" : path;
    if (!standardInput && !OpenInput(path, file, error)) return Fail(error);
    std::istream& in = standardInput ? std::cin : file;
    std::vector<std::vector<double>> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 1) DropByteOrderMark(line);
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<double> row;
        std::string field;
        while (fields >> field) {
            double value = 0;
            if (!WholeFiniteNumber(field, value)) {
                return Fail(source + ":" + std::to_string(number) + ": \"" + Quoted(field) +
                            "\" is not a finite number");
            }
            row.push_back(value);
        }
        if (row.empty()) continue;
        if (!rows.empty() && row.size() != rows[0].size()) {
            return Fail(source + ":" + std::to_string(number) + ": " +
                        Counted(row.size(), "number", "numbers") + ", the first row has " +
                        std::to_string(rows[0].size()));
        }
        rows.push_back(row);
    }
    // Standard input keeps its read errors in stdio, as fit explains.
    if (in.bad() || (standardInput && std::ferror(stdin))) return Fail(source + ": read error");
    if (rows.empty()) return Fail(source + ": no matrix in the file (no line holds a number)");

    const int r = static_cast<int>(rows.size());
    const int c = static_cast<int>(rows[0].size());
    CMatrix m(c, r, true);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) m.Init(j, i, rows[i][j]);
    }
    double determinant = 0;
    if (r == c) determinant = m.Det();
    // Det gives 0.0 for a pivot not above 1e-10, and also when the product of
    // pivots that all are underflows. Gauss eliminates with the same pivot
    // rule and says which: it fails only on a pivot not above 1e-10.
    bool underflows = false;
    if (r == c && determinant == 0) {
        CMatrix system;
        system = m;  // Gauss works in place: an owning copy
        CMatrix rhs(1, r, true);
        for (int i = 0; i < r; ++i) rhs.Init(0, i, 0.0);
        std::vector<double> solution(static_cast<size_t>(r));
        underflows = system.Gauss(rhs, solution.data()) != nullptr;
    }
    const int rank = m.Rang();
    int sign = 0;
    double log10 = 0;
    const bool beyond = r == c && (underflows || !std::isfinite(determinant)) &&
                        LogDeterminant(rows, sign, log10);
    std::printf("%d x %d matrix\n", r, c);
    if (r == c) {
        if (!std::isfinite(determinant)) {
            std::printf("determinant beyond the range of doubles: %s\n",
                        beyond ? LogText(sign, log10).c_str()
                               : "not even found with its rows scaled by powers of two");
        } else if (underflows) {
            std::printf("determinant 0 (below the range of doubles: every pivot of the "
                        "elimination is above 1e-10, their product underflows%s%s)\n",
                        beyond ? "; " : "", beyond ? LogText(sign, log10).c_str() : "");
        } else if (determinant == 0) {
            std::printf("determinant 0 (a pivot of the elimination is not above 1e-10)\n");
        } else if (rank < r) {
            // Det tests the pivot of each step but the last diagonal element,
            // which enters the product untested; the rank tests it.
            std::printf("determinant %.17g (the last pivot of the elimination is not above "
                        "1e-10, which the determinant does not test: the rank says the matrix "
                        "is singular)\n", determinant);
        } else {
            std::printf("determinant %.17g\n", determinant);
        }
    }
    std::printf("rank %d\n", rank);
    if (!FinishOutput(stdout, "standard output", error)) return Fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--help") return PrintAll("det_rank", kHelp);
        if (!optionsEnded && arg == "--version") {
            return PrintAll("det_rank", VersionLine("det_rank"));
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Fail("unknown option " + arg + "\nusage: det_rank [--] FILE (det_rank --help "
                        "explains)", 2);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 1) return Fail("usage: det_rank [--] FILE (det_rank --help explains)", 2);
    return RunReportingFailures("det_rank", [&] { return Run(files[0]); });
}
