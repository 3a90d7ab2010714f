#include "computations.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Velkora.h"
#include "core/fp_guard.h"

namespace golden {

namespace {

// A result's name, built by appending; long enough for every name used here.
class Name {
public:
    explicit Name(const char* text) { Add(text); }
    Name& Add(const char* text) {
        while (*text != '\0' && length_ + 1 < sizeof text_) text_[length_++] = *text++;
        text_[length_] = '\0';
        return *this;
    }
    Name& Add(int value) {
        char digits[12];
        int n = 0;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) Add("-");
        char reversed[12];
        for (int k = 0; k < n; ++k) reversed[k] = digits[n - 1 - k];
        reversed[n] = '\0';
        return Add(reversed);
    }
    const char* Text() const { return text_; }

private:
    char text_[64] = {};
    unsigned length_ = 0;
};

struct Sink {
    Emit emit;
    void* context;
    void operator()(const Name& name, double value) const { emit(context, name.Text(), value); }
    void operator()(const char* name, CMatrix& m) const {
        for (int i = 0; i < m.m_nRows; ++i) {
            for (int j = 0; j < m.m_nCols; ++j) {
                (*this)(Name(name).Add("[").Add(i).Add(",").Add(j).Add("]"), m.Get(j, i));
            }
        }
    }
};

CMatrix Filled(int cols, int rows, Sequence& seq) {
    CMatrix m(cols, rows, true);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) m.Init(j, i, seq.Next());
    }
    return m;
}

}  // namespace

void Compute(unsigned seed, Emit emit, void* context) {
    const Sink out{emit, context};
    Sequence seq(seed);
    {
        CMatrix a = Filled(5, 7, seq), b = Filled(9, 5, seq), p;
        p = a * b;
        out("product 7x5*5x9", p);
    }
    {
        CMatrix a = Filled(16, 16, seq), p;
        p = a * a;
        out("square 16", p);
    }
    {
        CMatrix a = Filled(13, 3, seq), sum, difference, scaled, column;
        double v[13];
        for (double& x : v) x = seq.Next();
        CMatrix b = Filled(13, 3, seq);
        sum = a + b;
        difference = a - b;
        scaled = a * seq.Next();
        column = a * static_cast<const double*>(v);
        out("sum", sum);
        out("difference", difference);
        out("scaled", scaled);
        out("vector product", column);
    }
    // Arrays rather than braced lists: no <initializer_list> in every build.
    static const int kDetSizes[] = {1, 2, 5, 12, 31};
    for (int n : kDetSizes) {
        CMatrix a = Filled(n, n, seq);
        out(Name("det ").Add(n), a.Det());
        out(Name("rank ").Add(n), static_cast<double>(a.Rang()));
    }
    static const int kSolveSizes[] = {1, 3, 8, 20};
    for (int n : kSolveSizes) {
        CMatrix a = Filled(n, n, seq), b = Filled(1, n, seq);
        double x[20];
        if (a.Gauss(b, x) == nullptr) {
            out(Name("solve ").Add(n).Add(" singular"), 0.0);
            continue;
        }
        for (int i = 0; i < n; ++i) out(Name("solve ").Add(n).Add("[").Add(i).Add("]"), x[i]);
    }
    static const int kDegrees[] = {0, 1, 3, 6};
    for (int degree : kDegrees) {
        const int n = 40;
        double x[n], y[n], c[7];
        for (int k = 0; k < n; ++k) {
            x[k] = seq.Next();
            y[k] = seq.Next();
        }
        double* points[2] = {y, x};
        const Name name = Name("fit degree ").Add(degree);
        if (Mnkm(n, degree, points, c) == nullptr) {
            out(Name(name.Text()).Add(" singular"), 0.0);
            continue;
        }
        for (int j = 0; j <= degree; ++j) out(Name(name.Text()).Add("[").Add(j).Add("]"), c[j]);
        for (int k = 0; k < 3; ++k) out(Name(name.Text()).Add(" at x").Add(k), Gorner(c, x[k], degree));
    }
    for (int k = 0; k < 8; ++k) {
        const double v = CallerProduct(seq.Next(), 1e6);
        out(Name("round ").Add(k), static_cast<double>(Round(v)));
    }
}

void ComputeEdgeCases(Emit emit, void* context) {
    const Sink out{emit, context};
    const double tiny = 4e-320, nan = __builtin_nan(""), inf = __builtin_inf();
    {
        CMatrix a(1, 1, true);
        a.Init(0, 0, tiny);
        out(Name("det of a subnormal"), a.Det());
        CMatrix half, sum;
        half = a * 0.5;
        sum = a + a;
        out("half a subnormal", half);
        out("subnormal sum", sum);
    }
    {
        double c[2] = {1e-160, 0.0};
        out(Name("Horner to a subnormal"), Gorner(c, 1e-160, 1));
        double zero[1] = {0.0};
        out(Name("Horner 0 * infinity"), Gorner(zero, inf, 0));
    }
    {
        CMatrix a(2, 2, true), b(2, 2, true);
        a.Init(0, 0, nan); a.Init(1, 0, 1.0); a.Init(0, 1, 0.0); a.Init(1, 1, 2.0);
        b.Init(0, 0, 0.0); b.Init(1, 0, -0.0); b.Init(0, 1, inf); b.Init(1, 1, 0.0);
        CMatrix p;
        p = a * b;
        out("product of NaN, zeros and infinity", p);
        out(Name("rank with a NaN"), static_cast<double>(a.Rang()));
        out(Name("det with a NaN"), a.Det());
        out(Name("equal with a NaN"), (a == a) ? 1.0 : 0.0);
        CMatrix rhs(1, 2, true);
        rhs.Init(0, 0, 0.0); rhs.Init(0, 1, 0.0);
        double x[2] = {-1.0, -1.0};
        out(Name("solve with an infinity"), b.Gauss(rhs, x) == nullptr ? 0.0 : x[0]);
    }
    out(Name("round NaN"), static_cast<double>(Round(nan)));
    out(Name("round infinity"), static_cast<double>(Round(-inf)));
    out(Name("round a subnormal"), static_cast<double>(Round(tiny)));
}

namespace {

// A matrix whose fields say it has cols columns and rows rows, holding
// nothing: an entry point that builds a matrix of its shape fails at once.
CMatrix Shape(int cols, int rows) {
    CMatrix m;
    m.m_nCols = cols;
    m.m_nRows = rows;
    return m;
}

void Sum() { CMatrix bad = Shape(-1, 1); CMatrix r; r = bad + bad; }
void Difference() { CMatrix bad = Shape(-1, 1); CMatrix r; r = bad - bad; }
void ScalarProduct() { CMatrix bad = Shape(-1, 1); CMatrix r; r = bad * 2.0; }
void MatrixProduct() {
    CMatrix square(2, 2, true), bad = Shape(-1, 2), r;
    r = square * bad;
}
void VectorProduct() {
    const double vector[2] = {1.0, 2.0};
    CMatrix bad = Shape(2, -1), r;
    r = bad * vector;
}
void Determinant() { Shape(-1, -1).Det(); }
void Rank() { Shape(-1, 1).Rang(); }
void Solve() {
    CMatrix bad = Shape(-1, -1);
    double x[1];
    bad.Gauss(bad, x);
}
// A fit that fails part-way: a negative point count (outside the caller's
// limits) fails the point-sized matrix after the degree-sized ones exist.
void Fit() {
    double x[1] = {0}, y[1] = {0}, c[5];
    double* points[2] = {y, x};
    Mnkm(-1, 4, points, c);
}

}  // namespace

const char* FailureLeftInAnotherState() {
    struct EntryPoint {
        const char* name;
        void (*call)();
    };
    static const EntryPoint kThrowing[] = {
        {"operator+", Sum},  {"operator-", Difference}, {"operator*(double)", ScalarProduct},
        {"operator*(const CMatrix&)", MatrixProduct}, {"operator*(const double*)", VectorProduct},
        {"Det", Determinant}, {"Rang", Rank}, {"Gauss", Solve}, {"Mnkm", Fit},
    };
    const velkora::fp::Control caller = velkora::fp::Read() & velkora::fp::kControlBits;
    for (const EntryPoint& entry : kThrowing) {
        bool threw = false;
        try {
            entry.call();
        } catch (char*) {
            threw = (velkora::fp::Read() & velkora::fp::kControlBits) == caller;
        }
        velkora::fp::Write((velkora::fp::Read() & ~velkora::fp::kControlBits) | caller);
        if (!threw) return entry.name;
    }
    return nullptr;
}

const char* ThrownText(int cols, int rows) {
    try {
        CMatrix m(cols, rows, true);
    } catch (char* text) {
        return text;
    }
    return nullptr;
}

double CallerProduct(double a, double b) {
    const velkora::FpGuard standard;
    volatile double x = a, y = b;
    volatile double product = x * y;
    return product;
}

void FormatBits(double value, char text[17]) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) text[i] = kHex[(bits >> (60 - 4 * i)) & 15];
    text[16] = '\0';
}

}  // namespace golden
