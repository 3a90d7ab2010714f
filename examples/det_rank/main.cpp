// det_rank: the determinant and the rank of a matrix read from a file.
//
//   det_rank FILE
//
// FILE holds one row of the matrix a line, finite numbers separated by
// blanks; '#' starts a comment, blank lines are skipped. The determinant is
// printed for a square matrix.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Velkora.h"
#include "number.h"
#include "program.h"

namespace {

const char* kHelp =
    "det_rank: the determinant and the rank of a matrix, with Velkora\n"
    "\n"
    "usage: det_rank FILE\n"
    "\n"
    "FILE holds one row of the matrix a line, finite numbers separated by blanks;\n"
    "'#' starts a comment and blank lines are skipped. Prints the matrix's size,\n"
    "its determinant when it is square, and its rank: the number of pivots above\n"
    "1e-10 in absolute value under complete pivoting. A determinant of 0 means\n"
    "that a pivot of the elimination was not above 1e-10, or, when the program\n"
    "says so, that every pivot was but their product is below the range of\n"
    "doubles.\n"
    "\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the file cannot be read, holds no matrix,\n"
    "or its determinant overflows, or the output cannot be written; 2 for a wrong\n"
    "command line.\n";

int Fail(const std::string& message, int status = 1) {
    return ::Fail("det_rank", message, status);
}

int Run(const std::string& path) {
    std::string error;
    std::ifstream file;
    if (!OpenInput(path, file, error)) return Fail(error);
    std::vector<std::vector<double>> rows;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<double> row;
        std::string field;
        while (fields >> field) {
            double value = 0;
            if (!WholeFiniteNumber(field, value)) {
                return Fail(path + ":" + std::to_string(number) + ": \"" + field +
                            "\" is not a finite number");
            }
            row.push_back(value);
        }
        if (row.empty()) continue;
        if (!rows.empty() && row.size() != rows[0].size()) {
            return Fail(path + ":" + std::to_string(number) + ": " + std::to_string(row.size()) +
                        " numbers, the first row has " + std::to_string(rows[0].size()));
        }
        rows.push_back(row);
    }
    if (file.bad()) return Fail(path + ": read error");
    if (rows.empty()) return Fail(path + ": no matrix in the file (no line holds a number)");

    const int r = static_cast<int>(rows.size());
    const int c = static_cast<int>(rows[0].size());
    CMatrix m(c, r, true);
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < c; ++j) m.Init(j, i, rows[i][j]);
    }
    double determinant = 0;
    if (r == c) {
        determinant = m.Det();
        if (!std::isfinite(determinant)) {
            return Fail(path + ": the determinant of the " + std::to_string(r) + " x " +
                        std::to_string(c) +
                        " matrix overflows the range of doubles; scale the matrix down (the "
                        "determinant scales by s^" + std::to_string(r) + " for a factor s)");
        }
    }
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
    std::printf("%d x %d matrix\n", r, c);
    if (r == c) {
        if (underflows) {
            std::printf("determinant 0 (below the range of doubles: every pivot of the "
                        "elimination is above 1e-10, their product underflows; the determinant "
                        "scales by s^%d for a factor s)\n", r);
        } else if (determinant == 0) {
            std::printf("determinant 0 (a pivot of the elimination is not above 1e-10)\n");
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
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "--help") return PrintAll("det_rank", kHelp);
    if (arg == "--version") return PrintAll("det_rank", VersionLine("det_rank"));
    if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        return Fail("usage: det_rank FILE (det_rank --help explains)", 2);
    }
    return RunReportingFailures("det_rank", [&] { return Run(argv[1]); });
}
