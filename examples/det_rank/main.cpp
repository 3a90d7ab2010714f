// det_rank: the determinant and the rank of a matrix read from a file.
//
//   det_rank [OPTION]... [--] FILE     ("-" for standard input)
//
// FILE holds one row of the matrix a line, finite decimal numbers separated
// by blanks, commas, semicolons or tabs (common/table.h); '#' starts a
// comment, blank lines are skipped, a header row of names is passed over.
// The determinant is printed for a square matrix; one beyond the range of
// doubles as its sign and the logarithm of its magnitude.
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "Velkora.h"
#include "input_options.h"
#include "options.h"
#include "program.h"
#include "table.h"
#include "text.h"

namespace {

const char* kUsage = "usage: det_rank [OPTION]... [--] FILE";

const std::vector<KnownOption> kOptions = {
    kSeparatorOption,
    kDecimalCommaOption,
    {"help", 'h', nullptr, "print this help and exit"},
    {"version", 'V', nullptr, "print the version and exit"},
};

const std::string kHelp = std::string(
    "det_rank: the determinant and the rank of a matrix, with Velkora\n"
    "\n") + kUsage + "\n"
    "\n"
    "FILE holds one row of the matrix a line, finite decimal numbers (2.5, -1e-3;\n"
    "no hexadecimal, no inf or nan); '#' starts a comment and blank lines are\n"
    "skipped; \"-\" reads standard input. " + kInputHelp +
    "\n"
    "Prints the matrix's size, its determinant when it is square, and its rank:\n"
    "the number of pivots above 1e-10 in absolute value under complete pivoting.\n"
    "A determinant of 0 means that a pivot of the elimination was not above\n"
    "1e-10, or, when the program says so, that every pivot was but their product\n"
    "is below the range of doubles. A determinant beyond the range of doubles is\n"
    "given by its sign and log10 of its magnitude.\n"
    "\n"
    "options:\n" +
    OptionsHelp(kOptions, "end of the options: the next argument is the file") +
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
bool LogDeterminant(CMatrix& m, int& sign, double& log10) {
    const int n = m.m_nRows;
    CMatrix scaled(n, n, true);
    double exponents = 0;
    for (int i = 0; i < n; ++i) {
        double largest = 0;
        for (int j = 0; j < n; ++j) largest = std::fmax(largest, std::fabs(m.Get(j, i)));
        int e = 0;
        if (largest > 0) std::frexp(largest, &e);
        exponents += e;
        for (int j = 0; j < n; ++j) scaled.Init(j, i, std::ldexp(m.Get(j, i), -e));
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

// What a reading of the file found: its size and its header.
struct Shape {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<std::string> header;
    std::size_t headerLine = 0;
};

// Reads the matrix of in, handing each number to store in row order, and
// its shape to shape; false, with error set, on a malformed file.
bool ReadMatrix(std::istream& in, const std::string& source, const InputFormat& format,
                const std::function<void(double)>& store, Shape& shape, std::string& error) {
    TableReader table(in, source, format);
    std::string field;
    while (table.NextRow()) {
        while (table.NextField(field)) {
            double value = 0;
            if (!table.Number(field, value, error)) return false;
            store(value);
        }
        if (table.failed()) break;
        const std::size_t count = table.field();
        if (shape.columns == 0) shape.columns = table.width();
        if (count != shape.columns) {
            error = table.Where() + Counted(count, "number", "numbers") + ", the " +
                    (table.header().empty() ? "first row" : "header") + " has " +
                    std::to_string(shape.columns);
            return false;
        }
        ++shape.rows;
    }
    if (table.failed()) {
        error = table.error();
        return false;
    }
    shape.header = table.header();
    shape.headerLine = table.headerLine();
    return true;
}

// The matrix of the file, read so that the program holds little beyond the
// matrix itself: a regular file is read twice, once for its shape and once
// into the matrix; standard input, a pipe or a device, which can be read
// only once, keeps its numbers in a deque until the matrix is made (blocks
// of a few hundred bytes, so that growing it never copies what it holds, as
// a doubling vector would: 8 bytes a number, released block by block as they
// move into the matrix).
int Run(const std::string& path, const InputFormat& format) {
    std::string error;
    std::ifstream file;
    const bool standardInput = path == "-";
    const std::string source = standardInput ? "<stdin>" : path;
    if (!standardInput && !OpenInput(path, file, error)) return Fail(error);
    std::istream& in = standardInput ? std::cin : file;
    std::error_code code;
    const bool twice = !standardInput && std::filesystem::is_regular_file(path, code);
    std::deque<double> numbers;
    Shape shape;
    const auto keep = [&](double value) { numbers.push_back(value); };
    const auto count = [](double) {};
    if (!ReadMatrix(in, source, format, twice ? std::function<void(double)>(count)
                                              : std::function<void(double)>(keep),
                    shape, error)) {
        return Fail(error);
    }
    // Standard input keeps its read errors in stdio, as fit explains.
    if (standardInput && std::ferror(stdin)) return Fail(source + ": read error");
    if (shape.rows == 0) return Fail(source + ": no matrix in the file (no line holds a number)");
    if (shape.rows > static_cast<std::size_t>(INT_MAX) ||
        shape.columns > static_cast<std::size_t>(INT_MAX)) {
        return Fail(source + ": the matrix has more rows or columns than " +
                    std::to_string(INT_MAX));
    }

    const int r = static_cast<int>(shape.rows);
    const int c = static_cast<int>(shape.columns);
    CMatrix m(c, r, true);
    if (!twice) {
        for (int i = 0; i < r; ++i) {
            for (int j = 0; j < c; ++j) {
                m.Init(j, i, numbers.front());
                numbers.pop_front();
            }
        }
        numbers.shrink_to_fit();
    } else {
        file.clear();
        file.seekg(0);
        std::size_t stored = 0;
        const std::size_t total = shape.rows * shape.columns;
        const auto fill = [&](double value) {
            if (stored < total) m.Init(static_cast<int>(stored % shape.columns),
                                       static_cast<int>(stored / shape.columns), value);
            ++stored;
        };
        Shape again;
        if (!file || !ReadMatrix(file, source, format, fill, again, error) ||
            again.rows != shape.rows || again.columns != shape.columns) {
            return Fail(error.empty() ? source + ": the file changed while it was read" : error);
        }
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
                        LogDeterminant(m, sign, log10);
    std::printf("%d x %d matrix\n", r, c);
    if (!shape.header.empty()) {
        std::string names;
        for (const std::string& name : shape.header) {
            names += (names.empty() ? "" : ", ") + Quoted(name);
        }
        std::printf("columns %s (the header on line %zu)\n", names.c_str(), shape.headerLine);
    }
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
    // A file size limit on standard output is a failed write, reported.
    IgnoreFileSizeSignal();
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, kOptions, line, error)) {
        return Fail(error + "\n" + kUsage + " (det_rank --help explains)", 2);
    }
    InputFormat format;
    for (const GivenOption& given : line.options) {
        if (ApplyInputOption(given, format, error)) {
            if (!error.empty()) return Fail(error, 2);
        } else if (std::string(given.option->name) == "help") {
            return PrintAll("det_rank", kHelp);
        } else if (std::string(given.option->name) == "version") {
            return PrintAll("det_rank", VersionLine("det_rank"));
        }
    }
    if (line.operands.size() != 1) {
        return Fail(std::string(kUsage) + " (det_rank --help explains)", 2);
    }
    return RunReportingFailures("det_rank", [&] { return Run(line.operands[0], format); });
}
