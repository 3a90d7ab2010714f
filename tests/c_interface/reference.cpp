// The C interface's cases (cases.txt beside this file) computed through the
// C++ entry points of the shipped Velkora_d: every caller of velkora_c (C,
// Python, C#) must reproduce these bits, so velkora_c gives the bits of the
// CMatrix calls.
//   reference CASES           recomputes every case through CMatrix and
//                             compares; "N passed, N failed"
//   reference --write CASES   writes the cases, inputs from golden::Sequence
//
// A line: the function, its int arguments, its input doubles (16 hex digits
// each), "=", the status (0 ok, 1 singular), the outputs (hex doubles; rank,
// equal and round: an int):
//   det N a[N*N]                      rank R C a[R*C]
//   solve N a[N*N] b[N]               multiply R K C a[R*K] b[K*C]
//   add R C a[R*C] b[R*C]             subtract R C a[R*C] b[R*C]
//   scale R C a[R*C] s                transpose R C a[R*C]      (out C x R)
//   equal R C a[R*C] b[R*C]           polyfit N D x[N] y[N]
//   polyval D coef[D+1] x             polyval_array D N coef[D+1] x[N]
//   round x                           fit N D MODE W x[N] y[N] w[N if W]
// The accurate fit has no C++ entry point: its cases are velkora_fit's own
// bits (as c_caller.c writes them out: coefficients, centred coefficients,
// covariance, the summary's members, the fit evaluated at x through t),
// which every other build must reproduce.
// No case makes a NaN of its own (inf - inf, 0 * inf): the bits of such a
// NaN are the processor's (x86 sets its sign bit, ARM does not), for the
// C++ calls as for any other code. NaNs given as inputs travel unchanged.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Velkora.h"
#include "velkora_c.h"
#include "golden/computations.h"

namespace {

using Doubles = std::vector<double>;

std::string Hex(double v) {
    char text[17];
    golden::FormatBits(v, text);
    return text;
}

double FromHex(const std::string& s) {
    const std::uint64_t bits = std::stoull(s, nullptr, 16);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// An owning rows x cols matrix of the row-major values at a.
CMatrix Owned(int rows, int cols, const double* a) {
    CMatrix m(cols, rows, true);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) m.Init(j, i, a[static_cast<std::size_t>(i) * cols + j]);
    return m;
}

Doubles RowMajor(CMatrix& m) {
    Doubles values;
    for (int i = 0; i < m.m_nRows; ++i)
        for (int j = 0; j < m.m_nCols; ++j) values.push_back(m.Get(j, i));
    return values;
}

// An operator's result, adopted and read out row by row.
Doubles Adopted(const CMatrix& result) {
    CMatrix kept;
    kept = result;
    return RowMajor(kept);
}

int IntArguments(const std::string& name) {
    if (name == "fit") return 4;
    if (name == "multiply") return 3;
    if (name == "det" || name == "solve" || name == "polyval") return 1;
    if (name == "round") return 0;
    return 2;
}

// One case through the C++ interface: the status and the outputs, as text.
std::string Compute(const std::string& name, const std::vector<int>& n, const Doubles& in) {
    std::ostringstream out;
    auto put = [&](const Doubles& values) {
        out << 0;
        for (double v : values) out << ' ' << Hex(v);
    };
    const double* a = in.data();
    if (name == "det") {
        put({Owned(n[0], n[0], a).Det()});
    } else if (name == "rank") {
        out << "0 " << Owned(n[0], n[1], a).Rang();
    } else if (name == "solve") {
        CMatrix m = Owned(n[0], n[0], a), b = Owned(n[0], 1, a + n[0] * n[0]);
        Doubles x(static_cast<std::size_t>(n[0]) + 1);  // never a null array, for n = 0 too
        if (m.Gauss(b, x.data()) == nullptr) return "1";
        x.pop_back();
        put(x);
    } else if (name == "add" || name == "subtract" || name == "equal") {
        CMatrix l = Owned(n[0], n[1], a), r = Owned(n[0], n[1], a + n[0] * n[1]);
        if (name == "equal") out << "0 " << (l == r ? 1 : 0);
        else put(Adopted(name == "add" ? l + r : l - r));
    } else if (name == "scale") {
        put(Adopted(Owned(n[0], n[1], a) * in.back()));
    } else if (name == "transpose") {
        put(Adopted(Owned(n[0], n[1], a).Transp()));
    } else if (name == "multiply") {
        put(Adopted(Owned(n[0], n[1], a) * Owned(n[1], n[2], a + n[0] * n[1])));
    } else if (name == "polyfit") {
        Doubles x(in.begin(), in.begin() + n[0]), y(in.begin() + n[0], in.end());
        double* points[2] = {y.data(), x.data()};
        Doubles coef(static_cast<std::size_t>(n[1]) + 1);
        if (Mnkm(n[0], n[1], points, coef.data()) == nullptr) return "1";
        put(coef);
    } else if (name == "polyval") {
        Doubles coef(in.begin(), in.end() - 1);
        put({Gorner(coef.data(), in.back(), n[0])});
    } else if (name == "polyval_array") {
        Doubles coef(in.begin(), in.begin() + n[0] + 1), values;
        for (auto x = in.begin() + n[0] + 1; x != in.end(); ++x) values.push_back(Gorner(coef.data(), *x, n[0]));
        put(values);
    } else if (name == "round") {
        out << "0 " << Round(in[0]);
    } else if (name == "fit") {
        const int points = n[0], size = n[1] + 1;
        const double* w = n[3] ? a + 2 * points : nullptr;
        Doubles coef(size), centred(size), covariance(static_cast<std::size_t>(size) * size);
        velkora_fit_summary s;
        const int status = velkora_fit(points, a, a + points, w, n[1], n[2], coef.data(), centred.data(),
                                       covariance.data(), &s);
        if (status != VELKORA_OK) return std::to_string(status);
        Doubles values(static_cast<std::size_t>(points));
        velkora_fit_evaluate(n[1], centred.data(), s.centre, s.scale, points, a, values.data());
        Doubles all = coef;
        all.insert(all.end(), centred.begin(), centred.end());
        all.insert(all.end(), covariance.begin(), covariance.end());
        for (double v : {s.residual_sum_of_squares, s.r_squared, s.condition_number, s.expected_digits,
                         s.centre, s.scale, static_cast<double>(s.degrees_of_freedom),
                         static_cast<double>(s.refinements)})
            all.push_back(v);
        all.insert(all.end(), values.begin(), values.end());
        put(all);
    }
    return out.str();
}

struct Case {
    std::string name;
    std::vector<int> n;
    Doubles in;
};

std::vector<Case> Cases() {
    golden::Sequence s(golden::kSeed + 1);
    auto draw = [&](long count) {
        Doubles v;
        for (long i = 0; i < count; ++i) v.push_back(s.Next());
        return v;
    };
    auto joined = [](Doubles a, const Doubles& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> cases;
    for (int n : {0, 1, 2, 3, 5, 8, 12, 40}) cases.push_back({"det", {n}, draw(n * n)});
    Doubles singular = draw(9);
    for (int i = 0; i < 3; ++i) singular[3 * i + 1] = 0.0;  // a zero column
    cases.push_back({"det", {3}, singular});
    cases.push_back({"rank", {3, 5}, draw(15)});
    cases.push_back({"rank", {5, 3}, draw(15)});
    Doubles repeated = draw(16);
    for (int j = 0; j < 4; ++j) repeated[12 + j] = repeated[4 + j];  // two equal rows
    cases.push_back({"rank", {4, 4}, repeated});
    cases.push_back({"rank", {0, 3}, {}});
    for (int n : {0, 1, 4, 9, 30}) cases.push_back({"solve", {n}, draw(n * n + n)});
    cases.push_back({"solve", {3}, joined(singular, draw(3))});
    for (const char* name : {"add", "subtract"}) {
        cases.push_back({name, {3, 4}, draw(24)});
        // An infinity, a NaN, signed zeros, subnormals, an overflow.
        cases.push_back({name, {1, 5}, {inf, nan, -0.0, 4.9e-324, 1e308, 1.0, 1.0, -0.0, -4.9e-324, 1e308}});
        cases.push_back({name, {0, 2}, {}});
    }
    cases.push_back({"scale", {4, 3}, joined(draw(12), {-2.75})});
    cases.push_back({"scale", {1, 4}, {inf, -0.0, 4.9e-324, 1.5, -0.5}});
    for (Doubles shape : {Doubles{3, 4, 2}, Doubles{17, 13, 11}, Doubles{40, 40, 40}, Doubles{1, 7, 1},
                          Doubles{2, 0, 3}}) {
        const int r = static_cast<int>(shape[0]), k = static_cast<int>(shape[1]), c = static_cast<int>(shape[2]);
        cases.push_back({"multiply", {r, k, c}, draw(r * k + k * c)});
    }
    cases.push_back({"transpose", {3, 5}, draw(15)});
    Doubles payloads = {-0.0, nan, -nan, inf, 4.9e-324, 1.0};
    std::uint64_t signalling = 0x7ff0000000000001ull;
    std::memcpy(&payloads[5], &signalling, sizeof signalling);
    cases.push_back({"transpose", {2, 3}, payloads});  // bit for bit, NaN payloads too
    cases.push_back({"transpose", {0, 4}, {}});
    Doubles left = draw(6);
    Doubles right = left;
    right[2] = left[2] == 0.0 ? 1.0 : left[2];
    left[0] = 0.0;
    right[0] = -0.0;
    cases.push_back({"equal", {2, 3}, joined(left, right)});  // 0.0 equals -0.0
    Doubles differing = right;
    differing[5] = -differing[5];
    cases.push_back({"equal", {2, 3}, joined(left, differing)});
    Doubles with_nan = left;
    with_nan[3] = nan;
    cases.push_back({"equal", {2, 3}, joined(with_nan, with_nan)});  // a NaN equals nothing
    for (int points : {3, 10, 50, 200}) {
        const int degree = points == 3 ? 1 : points == 10 ? 3 : points == 50 ? 5 : 2;
        cases.push_back({"polyfit", {points, degree}, joined(draw(points), draw(points))});
    }
    Doubles same(8, 0.25);  // four points of one abscissa: singular at degree 2
    for (int k = 4; k < 8; ++k) same[k] = k;
    cases.push_back({"polyfit", {4, 2}, same});
    for (double x : {0.5, -3.0, 1e10}) cases.push_back({"polyval", {3}, joined(draw(4), {x})});
    cases.push_back({"polyval", {0}, {2.5, 7.0}});
    cases.push_back({"polyval", {2}, {1.0, 2.0, 3.0, 1e200}});  // overflows
    cases.push_back({"polyval_array", {4, 6}, joined(draw(5), draw(6))});
    cases.push_back({"polyval_array", {1, 3}, {2.0, 1.0, nan, 1e308, 0.5}});
    cases.push_back({"polyval_array", {2, 0}, draw(3)});
    for (double x : {2.5, -2.5, 2.6, -2.6, 0.49999999999999994, 1e300, -1e300, inf, nan})
        cases.push_back({"round", {}, {x}});
    // The accurate fit: random points about a quadratic far from the origin,
    // in both modes, weighted and not; a high degree; a constant; one
    // abscissa (singular); a degree above 100 (refused).
    auto abscissas = [&](int count, double origin, double spread) {
        Doubles x = draw(count);
        for (double& v : x) v = origin + spread * v;
        return x;
    };
    auto around = [&](const Doubles& x) {
        Doubles y = draw(static_cast<long>(x.size()));
        for (std::size_t k = 0; k < x.size(); ++k) y[k] = 3 * (x[k] - 2000) * (x[k] - 2000) - 7 * x[k] + y[k];
        return y;
    };
    const Doubles years = abscissas(37, 2010, 10), near = around(years);
    const Doubles weights = draw(37);
    for (int mode : {0, 1}) {
        cases.push_back({"fit", {37, 2, mode, 0}, joined(years, near)});
        cases.push_back({"fit", {37, 3, mode, 1}, joined(joined(years, near), weights)});
    }
    const Doubles wide = abscissas(150, 0, 1);
    cases.push_back({"fit", {150, 10, 0, 0}, joined(wide, draw(150))});
    cases.push_back({"fit", {150, 12, 1, 0}, joined(wide, draw(150))});
    cases.push_back({"fit", {5, 0, 0, 0}, joined(draw(5), draw(5))});
    cases.push_back({"fit", {4, 1, 0, 0}, joined(Doubles(4, 1.5), draw(4))});
    cases.push_back({"fit", {102, 101, 0, 0}, joined(draw(102), draw(102))});
    return cases;
}

std::string Line(const Case& c) {
    std::ostringstream line;
    line << c.name;
    for (int n : c.n) line << ' ' << n;
    for (double v : c.in) line << ' ' << Hex(v);
    line << " = " << Compute(c.name, c.n, c.in);
    return line.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        std::ofstream out(argv[2]);
        out << "# The C interface's cases and their bits, computed by reference.cpp beside\n"
               "# this file through the C++ entry points; the format is explained there.\n";
        for (const Case& c : Cases()) out << Line(c) << "\n";
        return out ? 0 : 1;
    }
    if (argc != 2) {
        std::cerr << "usage: reference [--write] CASES\n";
        return 2;
    }
    std::ifstream file(argv[1]);
    int passed = 0, failed = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line.substr(0, line.find(" = ")));
        Case c;
        words >> c.name;
        for (int k = 0; k < IntArguments(c.name); ++k) {
            int n;
            words >> n;
            c.n.push_back(n);
        }
        for (std::string hex; words >> hex;) c.in.push_back(FromHex(hex));
        const bool same = Line(c) == line;
        ++(same ? passed : failed);
        if (!same) std::cout << "differs: " << line.substr(0, 60) << "...\n";
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && passed > 40 ? 0 : 1;
}
