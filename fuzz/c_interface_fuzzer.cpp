// Fuzz target of the C interface (include/velkora_c.h), compiled over the
// counting heap: the input is a program of calls of any of its functions on
// arrays of 0 to 12 elements a side (systems and products now and then up
// to 80), with values from the hard cases or raw bits, now and then a null
// array, a negative size, an output that is one of the inputs, an
// allocation that fails, and the caller in another floating-point state.
// Every call must keep the interface's rules: a status among the four, the
// one it must be for what was refused; on any status but VELKORA_OK no
// output and no input changed; VELKORA_NO_MEMORY only where a request
// failed, and no failure swallowed; nothing left allocated; the caller's
// floating-point state given back; and on VELKORA_OK the bits of the CMatrix
// calls (or the library function) each C function names, an output that is
// an input included.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "Velkora.h"
#include "counting_heap.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "golden/caller_states.h"
#include "guard_values.h"
#include "matrices.h"
#include "core/fp_guard.h"
#include "polynomial/accurate_fit.h"
#include "velkora_c.h"

namespace {

using Doubles = std::vector<double>;
using testguard::Guard;
using testguard::kGuardInt;
using testmat::Owned;
using testmat::Read;
using testmat::Rows;

bool SameBits(const double* a, const double* b, std::size_t n) {
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

// Results: the same bits, but a NaN matches any NaN. Which payload a NaN
// of two NaN operands carries depends on their order, which compilers take
// as they please for + and x; the library promises none.
bool SameValues(const double* a, const double* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (!(std::isnan(a[i]) && std::isnan(b[i])) && !SameBits(a + i, b + i, 1)) return false;
    return true;
}

class Input : public FuzzInput {
public:
    using FuzzInput::FuzzInput;
    // count values: read one by one while few, else from a seed in the input
    // (small integers and halves, which tie often) with values read now and
    // then.
    Doubles Values(long long count) {
        if (count <= 0) return {};
        Doubles v(static_cast<std::size_t>(count));
        if (count <= 144) {
            for (double& x : v) x = Value();
            return v;
        }
        Seeded seeded(*this);
        for (double& x : v) x = seeded.Next();
        return v;
    }

};

// How one call is made: which pointer is null (0: none), whether a size is
// made negative, which input the output is placed in (0: its own array),
// which request fails (0: none), the caller's floating-point state.
struct Manner {
    int null = 0;
    bool negative = false;
    int alias = 0;
    std::size_t failAt = 0;
    velkora::fp::Control state = velkora::fp::kStandard;

    explicit Manner(Input& in) {
        const uint8_t b = in.Byte();
        if (b & 0x01) null = 1 + in.Byte() % 3;
        negative = (b & 0x06) == 0x06;
        if (b & 0x08) alias = 1 + in.Byte() % 3;
        if (b & 0x10) failAt = 1 + in.Byte() % 8;
        if (b & 0x20) {
            const std::size_t count = std::size(golden::kCallerStates);
            state = golden::kCallerStates[in.Byte() % count].control;
        }
    }
};

// A size, or -1 when the manner makes sizes negative and this one is picked.
int Size(int size, const Manner& m, int which) { return m.negative && m.null % 3 == which % 3 ? -1 : size; }

// The arrays of one call: inputs, each with room for an output placed in it,
// a separate output, ints and a summary, all compared after the call.
struct Arrays {
    std::vector<Doubles> in;
    Doubles out;
    std::vector<int> ints;
    velkora_fit_summary summary;

    Arrays(std::vector<Doubles> inputs, std::size_t outDoubles, std::size_t outInts)
        : in(std::move(inputs)), out(outDoubles + 1, Guard()), ints(outInts + 1, kGuardInt) {
        for (Doubles& v : in) v.resize((v.size() > outDoubles ? v.size() : outDoubles) + 1, 1.25);
        std::memset(&summary, 0xA5, sizeof summary);
    }
    // Input k (from 1), or null where the manner asks.
    const double* In(int k, const Manner& m) const { return m.null == k ? nullptr : in[k - 1].data(); }
    // The output: in input `alias` of the manner when there is one, else
    // its own; null where the manner asks (null == slot, slot 0 never).
    double* Out(const Manner& m, int slot) {
        if (slot != 0 && m.null == slot) return nullptr;
        if (m.alias >= 1 && m.alias <= static_cast<int>(in.size())) return in[m.alias - 1].data();
        return out.data();
    }
    bool SameAs(const Arrays& other) const {
        for (std::size_t k = 0; k < in.size(); ++k)
            if (!SameBits(in[k].data(), other.in[k].data(), in[k].size())) return false;
        return SameBits(out.data(), other.out.data(), out.size()) && ints == other.ints &&
               std::memcmp(&summary, &other.summary, sizeof summary) == 0;
    }
};

// Makes the call in the manner and checks what every call must keep;
// returns its status. invalid: the call must be refused; singular: it may
// find no pivot; refused: it may refuse what it reads (then also
// VELKORA_NO_MEMORY, where storage is obtained before the values are read).
template <class Call>
int Make(const Manner& m, Arrays& arrays, bool invalid, bool singular, Call call, bool refused = false) {
    const Arrays before = arrays;
    testheap::Reset();
    if (m.failAt != 0) testheap::FailRequest(m.failAt);
    const velkora::fp::Control standard = velkora::fp::Read();
    velkora::fp::Write((standard & ~velkora::fp::kControlBits) | m.state);
    const velkora::fp::Control set = velkora::fp::Read();
    const int status = call();
    const velkora::fp::Control after = velkora::fp::Read();
    velkora::fp::Write(standard);
    const testheap::Counts counts = testheap::Current();
    testheap::Reset();
    Check(counts.live == 0, "storage left allocated");
    if ((set & velkora::fp::kControlBits) == velkora::fp::kStandard) {
        Check((after & velkora::fp::kControlBits) == velkora::fp::kStandard && (after & set) == set,
              "the standard state or its flags not given back");
    } else {
        Check(after == set, "the caller's state not given back");
    }
    Check(velkora_message(status) != nullptr, "no message");
    if (invalid) {
        Check(status == VELKORA_INVALID_ARGUMENT, "an argument not refused");
    } else {
        Check(status == VELKORA_OK || status == VELKORA_NO_MEMORY ||
                  (singular && status == VELKORA_SINGULAR) || (refused && status == VELKORA_INVALID_ARGUMENT),
              "a status it cannot return");
    }
    if (status == VELKORA_NO_MEMORY) {
        Check(m.failAt != 0 && counts.requests >= m.failAt, "VELKORA_NO_MEMORY with no failure");
    } else if (status == VELKORA_OK && m.failAt != 0) {
        Check(counts.requests < m.failAt, "a failed request swallowed");
    }
    if (status != VELKORA_OK) Check(arrays.SameAs(before), "written on a failure");
    return status;
}

// An output of a call: where it was written, the bits it must hold.
struct Written {
    const double* at;
    const double* expected;
    std::size_t count;
};

// After VELKORA_OK: each output holds its bits, and every other element of
// the inputs and of the separate output is as it was.
void ExpectOutputs(const Arrays& before, const Arrays& after, std::initializer_list<Written> outputs,
                   const char* what) {
    auto written = [&](const double* p) {
        for (const Written& w : outputs)
            if (p >= w.at && p < w.at + w.count) return true;
        return false;
    };
    auto unchanged = [&](const Doubles& now, const Doubles& then) {
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!written(&now[i]))
                Check(SameBits(&now[i], &then[i], 1), "an element changed that is no output");
    };
    for (std::size_t k = 0; k < after.in.size(); ++k) unchanged(after.in[k], before.in[k]);
    unchanged(after.out, before.out);
    for (const Written& w : outputs) Check(SameValues(w.at, w.expected, w.count), what);
}

void ExpectOutput(const Arrays& before, const Arrays& after, const double* at, const double* expected,
                  std::size_t count, const char* what) {
    ExpectOutputs(before, after, {Written{at, expected, count}}, what);
}

Rows Matrix(const Doubles& a, int rows, int cols) {
    Rows m(static_cast<std::size_t>(rows), Doubles(static_cast<std::size_t>(cols)));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) m[i][j] = a[static_cast<std::size_t>(i) * cols + j];
    return m;
}

Doubles Flat(const Rows& m) {
    Doubles a;
    for (const Doubles& row : m) a.insert(a.end(), row.begin(), row.end());
    return a;
}

// The CMatrix call's result, kept and read.
Doubles Kept(CMatrix result) {
    CMatrix kept;
    kept = result;
    return Flat(Read(kept));
}

long long Count(int rows, int cols) { return rows < 0 || cols < 0 ? 0 : static_cast<long long>(rows) * cols; }

void Det(Input& in, const Manner& m) {
    const int n = Size(in.Order(), m, 1);
    Arrays arrays({in.Values(Count(n, n))}, 1, 0);
    const Arrays before = arrays;
    const double* a = arrays.In(1, m);
    double* det = arrays.Out(m, 2);
    const bool invalid = n < 0 || (a == nullptr && n > 0) || det == nullptr;
    if (Make(m, arrays, invalid, false, [&] { return velkora_det(n, a, det); }) != VELKORA_OK) return;
    CMatrix matrix = Owned(Matrix(before.in[0], n, n), n);
    const double expected = matrix.Det();
    ExpectOutput(before, arrays, det, &expected, 1, "velkora_det");
}

void Rank(Input& in, const Manner& m) {
    // Now and then large enough that the working copy leaves the stack.
    const int rows = Size(in.Order(), m, 1), cols = Size(in.Order(), m, 2);
    Arrays arrays({in.Values(Count(rows, cols))}, 0, 1);
    const Arrays before = arrays;
    const double* a = arrays.In(1, m);
    int* rank = m.null == 2 ? nullptr : arrays.ints.data();
    const bool invalid = rows < 0 || cols < 0 || (a == nullptr && Count(rows, cols) > 0) || rank == nullptr;
    if (Make(m, arrays, invalid, false, [&] { return velkora_rank(rows, cols, a, rank); }) != VELKORA_OK)
        return;
    CMatrix matrix = Owned(Matrix(before.in[0], rows, cols), cols);
    Check(*rank == (rows == 0 || cols == 0 ? 0 : matrix.Rang()), "velkora_rank");
    ExpectOutput(before, arrays, nullptr, nullptr, 0, "velkora_rank");
}

// x = a^-1 b by Gauss on copies, column by column; false when singular.
bool GaussColumns(const Doubles& a, const Doubles& b, int n, int k, Doubles& x) {
    x.assign(static_cast<std::size_t>(n) * k, 0.0);
    for (int j = 0; j < k; ++j) {
        CMatrix system = Owned(Matrix(a, n, n), n);
        Rows column(n, Doubles(1));
        for (int r = 0; r < n; ++r) column[r][0] = b[static_cast<std::size_t>(r) * k + j];
        CMatrix rhs = Owned(column, 1);
        Doubles solution(static_cast<std::size_t>(n) + 1);
        if (system.Gauss(rhs, solution.data()) == nullptr) return false;
        for (int r = 0; r < n; ++r) x[static_cast<std::size_t>(r) * k + j] = solution[r];
    }
    return true;
}

void Solve(Input& in, const Manner& m, bool many) {
    const int n = Size(in.Order(), m, 1);
    const int k = many ? Size(in.Byte() % 5, m, 2) : 1;
    Arrays arrays({in.Values(Count(n, n)), in.Values(Count(n, k))}, static_cast<std::size_t>(Count(n, k)), 0);
    const Arrays before = arrays;
    const double *a = arrays.In(1, m), *b = arrays.In(2, m);
    double* x = arrays.Out(m, 3);
    const bool invalid = n < 0 || k < 0 || (a == nullptr && n > 0) || (b == nullptr && Count(n, k) > 0) ||
                         (x == nullptr && Count(n, k) > 0);
    const int status = Make(m, arrays, invalid, true, [&] {
        return many ? velkora_solve_many(n, a, k, b, x) : velkora_solve(n, a, b, x);
    });
    if (status == VELKORA_NO_MEMORY || status == VELKORA_INVALID_ARGUMENT) return;
    Doubles expected;
    const bool solved = GaussColumns(before.in[0], before.in[1], n, k, expected);
    Check(status == (solved || k == 0 ? VELKORA_OK : VELKORA_SINGULAR), "solve's verdict");
    if (status == VELKORA_OK)
        ExpectOutput(before, arrays, x, expected.data(), expected.size(), "solve's bits");
}

void Elementwise(Input& in, const Manner& m, int op) {  // 0 +, 1 -, 2 scale, 3 transpose, 4 ==
    const int rows = Size(in.Dimension(), m, 1), cols = Size(in.Dimension(), m, 2);
    const long long count = Count(rows, cols);
    const bool pair = op == 0 || op == 1 || op == 4;
    std::vector<Doubles> inputs = {in.Values(count)};
    if (pair) {
        inputs.push_back(in.Byte() % 2 ? inputs[0] : in.Values(count));
        if (count > 0 && in.Byte() % 2) inputs[1][in.Byte() % count] = in.Value();
    }
    const double s = in.Value();
    Arrays arrays(inputs, op == 4 ? 0 : static_cast<std::size_t>(count), 1);
    const Arrays before = arrays;
    const double *a = arrays.In(1, m), *b = pair ? arrays.In(2, m) : nullptr;
    double* c = arrays.Out(m, pair ? 3 : 2);
    int* equal = m.null == 3 ? nullptr : arrays.ints.data();
    const bool invalid = rows < 0 || cols < 0 || (count > 0 && (a == nullptr || (pair && b == nullptr))) ||
                         (op == 4 ? equal == nullptr : count > 0 && c == nullptr);
    const int status = Make(m, arrays, invalid, false, [&] {
        switch (op) {
            case 0: return velkora_add(rows, cols, a, b, c);
            case 1: return velkora_subtract(rows, cols, a, b, c);
            case 2: return velkora_scale(rows, cols, a, s, c);
            case 3: return velkora_transpose(rows, cols, a, c);
            default: return velkora_equal(rows, cols, a, b, equal);
        }
    });
    if (status != VELKORA_OK) return;
    if (count == 0) {
        if (op == 4) Check(*equal == 1, "velkora_equal of nothing");
        ExpectOutput(before, arrays, nullptr, nullptr, 0, "elementwise of nothing");
        return;
    }
    CMatrix left = Owned(Matrix(before.in[0], rows, cols), cols);
    if (op == 4) {
        CMatrix right = Owned(Matrix(before.in[1], rows, cols), cols);
        Check(*equal == (left == right ? 1 : 0), "velkora_equal");
        ExpectOutput(before, arrays, nullptr, nullptr, 0, "velkora_equal");
        return;
    }
    Doubles expected;
    if (op == 2) {
        expected = Kept(left * s);
    } else if (op == 3) {
        expected = Kept(left.Transp());
    } else {
        CMatrix right = Owned(Matrix(before.in[1], rows, cols), cols);
        expected = Kept(op == 0 ? left + right : left - right);
    }
    ExpectOutput(before, arrays, c, expected.data(), expected.size(), "an elementwise result");
}

void Multiply(Input& in, const Manner& m) {
    const int rows = Size(in.Order(), m, 1), inner = Size(in.Order(), m, 2), cols = Size(in.Order(), m, 3);
    const long long out = Count(rows, cols);
    Arrays arrays({in.Values(Count(rows, inner)), in.Values(Count(inner, cols))},
                  static_cast<std::size_t>(out), 0);
    const Arrays before = arrays;
    const double *a = arrays.In(1, m), *b = arrays.In(2, m);
    double* c = arrays.Out(m, 3);
    const bool invalid = rows < 0 || inner < 0 || cols < 0 || (a == nullptr && Count(rows, inner) > 0) ||
                         (b == nullptr && Count(inner, cols) > 0) || (c == nullptr && out > 0);
    if (Make(m, arrays, invalid, false, [&] { return velkora_multiply(rows, inner, cols, a, b, c); }) !=
        VELKORA_OK)
        return;
    Doubles expected;
    if (out > 0) {
        CMatrix left = Owned(Matrix(before.in[0], rows, inner), inner);
        CMatrix right = Owned(Matrix(before.in[1], inner, cols), cols);
        expected = Kept(left * right);
    }
    ExpectOutput(before, arrays, c, expected.data(), expected.size(), "velkora_multiply");
}

void Polynomials(Input& in, const Manner& m,
                 int op) {  // 0 polyfit, 1 polyval, 2 polyval_array, 3 fit_evaluate
    // Now and then a degree whose copy of the coefficients leaves the stack.
    const uint8_t d = in.Byte();
    const int degree = Size(d < 240 ? d % 14 : 120 + d % 16, m, 1);
    const int n = Size(op == 0 ? 1 + in.Dimension() + (d < 240 ? 0 : 120 + d % 16) : in.Order(), m, 2);
    const std::size_t size = degree < 0 ? 0 : static_cast<std::size_t>(degree) + 1;
    const double x0 = in.Value(), centre = in.Value(), scale = in.Value();
    std::vector<Doubles> inputs = {in.Values(static_cast<long long>(size)), in.Values(n)};
    if (op == 0) inputs = {in.Values(n), in.Values(n)};
    const std::size_t outCount = op == 0 ? size : op == 1 ? 1 : static_cast<std::size_t>(n < 0 ? 0 : n);
    Arrays arrays(inputs, outCount, 0);
    const Arrays before = arrays;
    const double *first = arrays.In(1, m), *second = arrays.In(2, m);
    double* out = arrays.Out(m, 3);
    // As the header refuses them: coefficients of a degree, points of a
    // count, each array given unless empty.
    bool invalid = degree < 0 || first == nullptr || out == nullptr;
    if (op == 0) {
        invalid = invalid || n < degree + 1 || second == nullptr;
    } else if (op != 1) {
        invalid = degree < 0 || first == nullptr || n < 0 || (n > 0 && (second == nullptr || out == nullptr));
        if (op == 3) invalid = invalid || !std::isfinite(centre) || !std::isfinite(scale) || scale == 0;
    }
    const int status = Make(m, arrays, invalid, op == 0, [&] {
        switch (op) {
            case 0: return velkora_polyfit(n, first, second, degree, out);
            case 1: return velkora_polyval(degree, first, x0, out);
            case 2: return velkora_polyval_array(degree, first, n, second, out);
            default: return velkora_fit_evaluate(degree, first, centre, scale, n, second, out);
        }
    });
    if (status == VELKORA_NO_MEMORY || status == VELKORA_INVALID_ARGUMENT) return;
    Doubles coef = before.in[0], expected(outCount);
    if (op == 0) {
        Doubles x = before.in[0], y = before.in[1];
        double* points[2] = {y.data(), x.data()};
        expected.resize(size + 1);
        const bool fitted = Mnkm(n, degree, points, expected.data()) != nullptr;
        Check(status == (fitted ? VELKORA_OK : VELKORA_SINGULAR), "velkora_polyfit's verdict");
        if (!fitted) return;
    } else if (op == 1) {
        expected[0] = Gorner(coef.data(), x0, degree);
    } else if (op == 2) {
        for (std::size_t k = 0; k < outCount; ++k) expected[k] = Gorner(coef.data(), before.in[1][k], degree);
    } else {
        velkora::EvaluateCentred(degree, coef.data(), centre, scale, n, before.in[1].data(), expected.data());
    }
    ExpectOutput(before, arrays, out, expected.data(), outCount, "a polynomial's values");
}

void Rounding(Input& in, const Manner& m, bool array) {
    const int n = array ? Size(in.Dimension(), m, 1) : 1;
    Arrays arrays({in.Values(n)}, 0, static_cast<std::size_t>(n < 0 ? 0 : n));
    const Arrays before = arrays;
    const double* x = arrays.In(1, m);
    int* result = m.null == 2 ? nullptr : arrays.ints.data();
    const bool invalid = array ? n < 0 || (n > 0 && (x == nullptr || result == nullptr)) : result == nullptr;
    const double one = arrays.in[0][0];
    const int status = Make(m, arrays, invalid, false, [&] {
        return array ? velkora_round_array(n, x, result) : velkora_round(one, result);
    });
    if (status != VELKORA_OK) return;
    for (int k = 0; k < n; ++k) Check(result[k] == Round(before.in[0][k]), "rounding");
    ExpectOutput(before, arrays, nullptr, nullptr, 0, "rounding");
}

void Fit(Input& in, const Manner& m) {
    // Now and then a degree whose working arrays leave the stack.
    const uint8_t d = in.Byte();
    const int degree = Size(d < 224 ? d % 12 : 20 + d % 8, m, 1);
    const int n = Size(1 + in.Dimension() + (in.Byte() % 4 == 0 ? 40 : 0), m, 2);
    const int mode = in.Byte() % 7 == 0 ? 2 : in.Byte() % 2;
    const uint8_t which = in.Byte();  // the outputs given, and the weights
    const bool weighted = which & 1, centredWanted = which & 2, covarianceWanted = which & 4,
               summaryWanted = which & 8;
    Doubles x = in.Values(n), y = in.Values(n), w = in.Values(n);
    // Mostly finite points, as fits are made.
    if (which & 16) {
        for (double& v : x) v = std::isfinite(v) ? v : 0.5;
        for (double& v : y) v = std::isfinite(v) ? v : -2.0;
        for (double& v : w) v = std::isfinite(v) ? v : 1.0;
    }
    const std::size_t size = degree < 0 ? 0 : static_cast<std::size_t>(degree) + 1;
    Arrays arrays({x, y, w}, 2 * size + size * size, 0);
    const Arrays before = arrays;
    const double *px = arrays.In(1, m), *py = arrays.In(2, m), *pw = weighted ? arrays.In(3, m) : nullptr;
    // The outputs one after the other in one array, the first maybe in an
    // input: each gets the bits of the fit into arrays of its own.
    double* base = arrays.Out(m, 0);
    double* coefficients = m.null == 3 ? nullptr : base;
    double* centred = centredWanted ? base + size : nullptr;
    double* covariance = covarianceWanted ? base + 2 * size : nullptr;
    velkora_fit_summary* summary = summaryWanted ? &arrays.summary : nullptr;
    bool notFinite = false;
    for (int k = 0; k < n; ++k) {
        notFinite =
            notFinite || !std::isfinite(x[k]) || !std::isfinite(y[k]) || (weighted && !std::isfinite(w[k]));
    }
    const bool invalid = degree < 0 || n < degree + 1 || px == nullptr || py == nullptr ||
                         coefficients == nullptr || (weighted && pw == nullptr) || mode == 2;
    const int status = Make(
        m, arrays, invalid, true,
        [&] { return velkora_fit(n, px, py, pw, degree, mode, coefficients, centred, covariance, summary); },
        notFinite);
    if (notFinite && !invalid) {
        Check(status == VELKORA_INVALID_ARGUMENT || status == VELKORA_NO_MEMORY,
              "a value that is not finite fitted");
    }
    // A refusal and the allocation failure are checked in full by Make.
    if (status != VELKORA_OK && status != VELKORA_SINGULAR) return;
    Doubles expected(2 * size + size * size, Guard());
    velkora::FitSummary s{};
    const velkora::FitOutcome outcome = velkora::AccurateFit(
        n, before.in[0].data(), before.in[1].data(), weighted ? before.in[2].data() : nullptr, degree,
        mode == 1, expected.data(), centredWanted ? expected.data() + size : nullptr,
        covarianceWanted ? expected.data() + 2 * size : nullptr, &s);
    Check(status == (outcome == velkora::FitOutcome::kFitted ? VELKORA_OK : VELKORA_SINGULAR) &&
              outcome != velkora::FitOutcome::kInvalid,
          "velkora_fit's verdict");
    if (status != VELKORA_OK) return;
    // Only the outputs asked for are written.
    const Written none{nullptr, nullptr, 0};
    ExpectOutputs(before, arrays,
                  {Written{coefficients, expected.data(), size},
                   centredWanted ? Written{centred, expected.data() + size, size} : none,
                   covarianceWanted ? Written{covariance, expected.data() + 2 * size, size * size} : none},
                  "velkora_fit's bits");
    if (summaryWanted) {
        const velkora_fit_summary& got = arrays.summary;
        Check(SameValues(&got.residual_sum_of_squares, &s.residualSumOfSquares, 1) &&
                  SameValues(&got.r_squared, &s.rSquared, 1) &&
                  SameValues(&got.condition_number, &s.conditionNumber, 1) &&
                  SameValues(&got.expected_digits, &s.expectedDigits, 1) &&
                  SameValues(&got.centre, &s.centre, 1) && SameValues(&got.scale, &s.scale, 1) &&
                  got.degrees_of_freedom == s.degreesOfFreedom && got.refinements == s.refinements,
              "velkora_fit's summary");
    }
}

void Version(Input&, const Manner&) {
    Check(velkora_version() > 0, "velkora_version");
    for (int status = -1; status <= 4; ++status) Check(velkora_message(status) != nullptr, "velkora_message");
}

void RunOne(Input& in, uint8_t op) {
    const Manner m(in);
    switch (op % 19) {
        case 0: Det(in, m); break;
        case 1: Rank(in, m); break;
        case 2: Solve(in, m, false); break;
        case 3: Solve(in, m, true); break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: Elementwise(in, m, op % 19 - 4); break;
        case 9: Multiply(in, m); break;
        case 10:
        case 11:
        case 12:
        case 13: Polynomials(in, m, op % 19 - 10); break;
        case 14: Rounding(in, m, false); break;
        case 15: Rounding(in, m, true); break;
        case 16:
        case 17: Fit(in, m); break;
        default: Version(in, m); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    for (int step = 0; step < 16 && !in.Empty(); ++step) {
        RunOne(in, in.Byte());
        testheap::ReclaimAll(true);
    }
    return 0;
}
