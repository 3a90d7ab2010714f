// The C interface (include/velkora_c.h) over the library's own entry points.
// Each function refuses what C++ callers are left to respect (null arrays,
// negative sizes, arrays whose byte count overflows), calls the CMatrix
// member or free function that computes, and turns the allocation failure
// into VELKORA_NO_MEMORY. An input the computation only reads is a view: a
// matrix that owns nothing, whose row table points into the caller's
// row-major array; an input it changes (Gauss works in place) is copied into
// an owning matrix. A result of the product, the sums, the scaling or the
// transpose is computed straight into the caller's array by the operator's
// own computation (MultiplyInto, AddInto, SubtractInto, ScaleInto,
// TransposeInto) when it overlaps no input it is computed from (for the
// element-wise ones, when it is an input itself or overlaps none);
// otherwise, and for every other result, it comes out of the entry point's
// own matrix into the caller's array. The arithmetic is the entry point's,
// so every result has exactly its bits, which also keeps the caller's
// floating-point state. Storage is obtained before anything is read from the
// caller and released before the call returns; nothing can fail once the
// first output is written, so outputs are written only on VELKORA_OK, and
// outputs that overlap inputs are written last.
#include "velkora_c.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Velkora.h"
#include "core/call_memory.h"
#include "core/failure.h"
#include "core/fp_guard.h"
#include "core/memory_limit.h"
#include "core/scratch.h"
#include "elimination/elimination.h"
#include "elimination/gauss.h"
#include "elimination/pivot.h"
#include "elimination/working_copy.h"
#include "matrix/elementwise.h"
#include "matrix/product.h"
#include "matrix/transpose.h"
#include "polynomial/accurate_fit.h"
#include "polynomial/binary.h"
#include "polynomial/horner.h"
#include "polynomial/round.h"

namespace {

using Count = unsigned long long;  // holds any product of two ints' magnitudes

// An array of rows x cols doubles that a caller can have given: sizes not
// negative, a byte count that fits in size_t, a pointer unless empty.
bool Given(const void* data, long long rows, long long cols) {
    if (rows < 0 || cols < 0) return false;
    const Count count = static_cast<Count>(rows) * static_cast<Count>(cols);
    return count <= SIZE_MAX / sizeof(double) && (count == 0 || data != nullptr);
}

// The degree + 1 coefficients of a polynomial: their count an int too, as
// every count of the library is.
bool Polynomial(const double* coef, int degree) {
    return degree >= 0 && degree < INT_MAX && Given(coef, static_cast<long long>(degree) + 1, 1);
}

// The row-major array a of m's rows.
void Drain(const CMatrix& m, double* a) {
    const std::size_t cols = static_cast<std::size_t>(m.m_nCols);
    if (cols == 0) return;
    for (int i = 0; i < m.m_nRows; ++i) {
        std::memcpy(a + static_cast<std::size_t>(i) * cols, m.m_pData[i], sizeof(double) * cols);
    }
}

// The row tables of the views of one call: on the stack for a few hundred
// rows, else one block. A call takes every array it needs from them in one
// layout routine (core/scratch.h), run once to count them and once to carve
// them (OnTables).
using Tables = velkora::Scratch<512>;
using TableLayout = velkora::Layout<Tables>;

// A rows x cols matrix over the row table rows, owning nothing.
CMatrix Over(double** rows, int nRows, int nCols) {
    CMatrix m;
    m.m_pData = rows;
    m.m_nCols = nCols;
    m.m_nRows = nRows;
    m.m_bOwner = false;
    return m;
}

// A rows x cols row-major array of the caller's.
struct Array {
    int rows;
    int cols;
    const double* data;
};

// A view of the caller's array a: its row table, taken from the call's
// tables (null while they are only counted) and filled as it is carved.
struct View {
    double** table;
    Array a;
};

// The view of a, its row table the next array of the layout l; once carved,
// the table points into the caller's array (only read through it, unless it
// is a result's). Rows of no columns point at a double of their own, as no
// row is read.
View TakeView(TableLayout& l, const Array& a) {
    static double none = 0;
    double** const table = l.Take<double*>(static_cast<Count>(a.rows));
    if (table != nullptr) {
        for (int i = 0; i < a.rows; ++i) {
            table[i] = a.cols == 0 ? &none : const_cast<double*>(a.data) + static_cast<std::size_t>(i) * a.cols;
        }
    }
    return View{table, a};
}

// The matrix of a carved view, owning nothing.
CMatrix Matrix(const View& v) { return Over(v.table, v.a.rows, v.a.cols); }

// The allocation failure unless the call's tables of these many doubles and
// what the entry point it calls holds (callee(), from call_memory.h) fit
// beside what the process already uses, the caller's arrays among it:
// checked before anything is obtained. A call whose largest array holds few
// elements is not counted, as the entry points do not count theirs.
template <class Callee>
void RequireRoom(long long largest, unsigned long long tableDoubles, Callee callee) {
    if (velkora::Counted(largest)) {
        velkora::RequireRoom(velkora::AddBytes(Tables::HeapBytes(tableDoubles), callee()));
    }
}

long long Elements(long long rows, long long cols) { return rows * cols; }
long long Largest(long long a, long long b) { return a > b ? a : b; }

// What a matrix of rows x cols that an operator returns holds.
std::size_t ResultBytes(int rows, int cols) {
    return velkora::StorageBytes(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols));
}

// Whether the arrays [a, a + m) and [b, b + n) of doubles share an element.
bool Overlap(const double* a, Count m, const double* b, Count n) {
    if (m == 0 || n == 0) return false;
    const std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
    return x < y + n * sizeof(double) && y < x + m * sizeof(double);
}

// Whether an element-wise result c of count doubles may be written while its
// input a of as many is read: c is a itself (each element read before it is
// written) or shares no element with it.
bool InPlaceOrApart(const double* c, const double* a, Count count) {
    return c == a || !Overlap(c, count, a, count);
}

// An array of rows x cols doubles that holds none: a result of no element
// is written by doing nothing, at no cost per row.
bool Empty(long long rows, long long cols) { return rows == 0 || cols == 0; }

// Runs the computation; the allocation failure, the only exception the
// library throws, becomes a status. The entry points have given the caller's
// floating-point state back by then, and the matrices have been released.
template <class Computation>
int Status(Computation computation) {
    try {
        return computation();
    } catch (const char*) {
        return VELKORA_NO_MEMORY;
    }
}

// Runs body on the arrays of a call's tables. lay(l) takes each of them in
// turn from a layout l and returns where they are: it runs once to count
// them, for the size of the tables and for their term of the call's total
// beside held() (RequireRoom), then once more to carve them, and body gets
// what that run returns.
template <class Lay, class Held, class Body>
int OnTables(long long largest, Lay lay, Held held, Body body) {
    return Status([&] {
        TableLayout count;
        lay(count);
        RequireRoom(largest, count.Total(), held);
        Tables tables(count.Total());
        TableLayout carve(tables);
        return body(lay(carve));
    });
}

// Runs body(m) on the view m of the rows x cols array a, beside what the
// entry point it calls holds (held()).
template <class Held, class Body>
int OnView(int rows, int cols, const double* a, Held held, Body body) {
    return OnTables(
        Elements(rows, cols), [&](TableLayout& l) { return TakeView(l, Array{rows, cols, a}); }, held,
        [&](const View& v) {
            CMatrix m = Matrix(v);
            return body(m);
        });
}

// An operator's result (not owning its storage) adopted, copied to the
// caller's array, and released.
int Deliver(const CMatrix& result, double* out) {
    CMatrix kept;
    kept = result;
    Drain(kept, out);
    return VELKORA_OK;
}

// Where an operator's result goes: the caller's rows x cols array data,
// written straight into its rows (direct) or from the operator's own result.
struct Result {
    int rows;
    int cols;
    double* data;
    bool direct;
};

// An operator's call on views of the caller's arrays left and right (right
// of no rows for an operator of one input), beside what it holds (held()):
// its result computed by into(left's rows, right's, the result's) straight
// into a view of the result's array where that is direct, else the
// operator's own result, op(left, right), delivered to it.
template <class Held, class Op, class Into>
int Operate(long long largest, const Array& left, const Array& right, const Result& result, Held held, Op op,
            Into into) {
    const Array out{result.rows, result.cols, result.data};
    const auto lay = [&](TableLayout& l) {
        // The inputs' tables, then the result's when it is written through one.
        struct Operands {
            View left, right, result;
        };
        return Operands{TakeView(l, left), TakeView(l, right), result.direct ? TakeView(l, out) : View{}};
    };
    const auto all = [&] {
        return velkora::AddBytes(held(), result.direct ? 0 : ResultBytes(result.rows, result.cols));
    };
    return OnTables(largest, lay, all, [&](const auto& views) {
        CMatrix l = Matrix(views.left), r = Matrix(views.right);
        if (!result.direct) return Deliver(op(l, r), result.data);
        into(l.m_pData, r.m_pData, views.result.table);
        return static_cast<int>(VELKORA_OK);
    });
}

// What a call that holds nothing beside its tables and its result holds.
std::size_t Nothing() { return 0; }

// The second input of an operator of one input: no rows, so a row table of
// no doubles.
constexpr Array kNoInput{0, 0, nullptr};

// c = a + b or a - b, rows x cols, not empty: the operator's result (op,
// operator+ or operator-) copied into c when c overlaps an input in part,
// else the same computation (into, AddInto or SubtractInto) straight into
// c's rows.
template <class Operator, class Into>
int ElementWise(int rows, int cols, const double* a, const double* b, double* c, Operator op,
                Into into) {
    const Count count = static_cast<Count>(rows) * static_cast<Count>(cols);
    const bool direct = InPlaceOrApart(c, a, count) && InPlaceOrApart(c, b, count);
    return Operate(Elements(rows, cols), Array{rows, cols, a}, Array{rows, cols, b}, Result{rows, cols, c, direct},
                   Nothing, op, [&](double** l, double** r, double** result) { into(l, r, result, rows, cols); });
}

}  // namespace

extern "C" {

int VELKORA_C_CALL velkora_version(void) { return VELKORA_VERSION_NUMBER; }

// The texts of VELKORA_SINGULAR and VELKORA_NO_MEMORY are made from the
// headers that state the zero threshold (elimination/pivot.h) and the
// allocation failure (core/failure.h). The public headers state the
// threshold in words: a build whose threshold differs stops here until they
// say the new one.
static_assert(velkora::kZeroThreshold == 1e-10, "velkora_c.h and Velkora.h state the threshold 1e-10");

const char* VELKORA_C_CALL velkora_message(int status) {
    switch (status) {
        case VELKORA_OK: return "success";
        case VELKORA_SINGULAR: return "singular: a pivot is not greater than " VELKORA_ZERO_THRESHOLD_TEXT;
        case VELKORA_INVALID_ARGUMENT:
            return "invalid argument: a null array, a negative size or degree, too few points, "
                   "or a size too large";
        case VELKORA_NO_MEMORY: return velkora::kNoMemoryText;
        default: return "unknown status";
    }
}

int VELKORA_C_CALL velkora_det(int n, const double* a, double* det) {
    if (!Given(a, n, n) || det == nullptr) return VELKORA_INVALID_ARGUMENT;
    return OnView(n, n, a, [&] { return velkora::DeterminantHeapBytes(n); }, [&](CMatrix& m) {
        *det = m.Det();  // Det works on a copy of its own
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_rank(int rows, int cols, const double* a, int* rank) {
    if (!Given(a, rows, cols) || rank == nullptr) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) {
        *rank = 0;  // no element, no pivot
        return VELKORA_OK;
    }
    return OnView(rows, cols, a, [&] { return velkora::RankHeapBytes(rows, cols); }, [&](CMatrix& m) {
        *rank = m.Rang();  // Rang works on a copy of its own
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_solve(int n, const double* a, const double* b, double* x) {
    if (!Given(a, n, n) || !Given(b, n, 1) || !Given(x, n, 1)) return VELKORA_INVALID_ARGUMENT;
    // Gauss works in place: a working copy of a (one block, as Det's), b
    // copied beside the views' row tables.
    const auto lay = [&](TableLayout& l) {
        struct System {
            double* column;  // b
            View given, rhs;
        };
        double* const column = l.Take<double>(static_cast<Count>(n));
        return System{column, TakeView(l, Array{n, n, a}), TakeView(l, Array{n, 1, column})};
    };
    const auto held = [&] {
        return velkora::AddBytes(velkora::WorkingCopy::HeapBytes(n, n), velkora::SolveHeapBytes(n));
    };
    return OnTables(Elements(n, n), lay, held, [&](const auto& system) {
        if (n > 0) std::memcpy(system.column, b, sizeof(double) * static_cast<std::size_t>(n));
        velkora::WorkingCopy work(system.given.table, n, n, n);
        CMatrix m = Over(work.rows(), n, n), rhs = Matrix(system.rhs);
        // Gauss tells success by returning the array it is given, so an
        // empty system, whose x may be null, gets one.
        double none;
        double* solution = n == 0 ? &none : x;
        return m.Gauss(rhs, solution) != nullptr ? VELKORA_OK : VELKORA_SINGULAR;  // x untouched when singular
    });
}

int VELKORA_C_CALL velkora_solve_many(int n, const double* a, int k, const double* b, double* x) {
    if (!Given(a, n, n) || !Given(b, n, k) || !Given(x, n, k)) return VELKORA_INVALID_ARGUMENT;
    if (Empty(n, k)) return VELKORA_OK;  // no right-hand side, nothing to write
    // One working copy of a, as velkora_solve's; b copied by columns (each
    // column's entries side by side, as the elimination steps them) beside
    // the views' row tables.
    const Count entries = static_cast<Count>(n) * static_cast<Count>(k);
    const auto lay = [&](TableLayout& l) {
        struct Systems {
            double** columns;  // b's k columns
            double* copy;      // their entries
            View given;
        };
        return Systems{l.Take<double*>(static_cast<Count>(k)), l.Take<double>(entries), TakeView(l, Array{n, n, a})};
    };
    const auto held = [&] {
        return velkora::AddBytes(velkora::WorkingCopy::HeapBytes(n, n), velkora::SolveManyHeapBytes(n, k));
    };
    return OnTables(Largest(Elements(n, n), Elements(n, k)), lay, held, [&](const auto& systems) {
        velkora::WorkingCopy work(systems.given.table, n, n, n);
        const std::size_t rows = static_cast<std::size_t>(n), width = static_cast<std::size_t>(k);
        for (std::size_t j = 0; j < width; ++j) {
            double* column = systems.copy + j * rows;
            systems.columns[j] = column;
            for (std::size_t r = 0; r < rows; ++r) column[r] = b[r * width + j];
        }
        const velkora::RightHandColumns rhs{systems.columns, k};
        double* solution = velkora::InStandardState(
            [&] { return velkora::SolveManyInPlace(work.rows(), n, rhs, x); });
        return solution != nullptr ? VELKORA_OK : VELKORA_SINGULAR;  // x untouched when singular
    });
}

int VELKORA_C_CALL velkora_add(int rows, int cols, const double* a, const double* b, double* c) {
    if (!Given(a, rows, cols) || !Given(b, rows, cols) || !Given(c, rows, cols)) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) return VELKORA_OK;
    return ElementWise(rows, cols, a, b, c, [](CMatrix& l, CMatrix& r) { return l + r; }, velkora::AddInto);
}

int VELKORA_C_CALL velkora_subtract(int rows, int cols, const double* a, const double* b, double* c) {
    if (!Given(a, rows, cols) || !Given(b, rows, cols) || !Given(c, rows, cols)) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) return VELKORA_OK;
    return ElementWise(rows, cols, a, b, c, [](CMatrix& l, CMatrix& r) { return l - r; },
                       velkora::SubtractInto);
}

int VELKORA_C_CALL velkora_scale(int rows, int cols, const double* a, double s, double* c) {
    if (!Given(a, rows, cols) || !Given(c, rows, cols)) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) return VELKORA_OK;
    const bool direct = InPlaceOrApart(c, a, static_cast<Count>(rows) * static_cast<Count>(cols));
    return Operate(  // operator*'s computation, into c where direct
        Elements(rows, cols), Array{rows, cols, a}, kNoInput, Result{rows, cols, c, direct}, Nothing,
        [&](CMatrix& m, CMatrix&) { return m * s; },
        [&](double** m, double**, double** result) { velkora::ScaleInto(m, s, result, rows, cols); });
}

int VELKORA_C_CALL velkora_multiply(int rows, int inner, int cols, const double* a, const double* b,
                                    double* c) {
    if (!Given(a, rows, inner) || !Given(b, inner, cols) || !Given(c, rows, cols)) {
        return VELKORA_INVALID_ARGUMENT;
    }
    if (Empty(rows, cols)) return VELKORA_OK;
    // An output that overlaps an input takes operator*'s own result, and its
    // storage, first.
    const Count out = static_cast<Count>(rows) * static_cast<Count>(cols);
    const bool overlaps = Overlap(c, out, a, static_cast<Count>(rows) * static_cast<Count>(inner)) ||
                          Overlap(c, out, b, static_cast<Count>(inner) * static_cast<Count>(cols));
    const long long largest = Largest(Largest(Elements(rows, inner), Elements(inner, cols)), Elements(rows, cols));
    // operator*'s own computation, into rows of the caller's array, where no
    // input shares them.
    return Operate(
        largest, Array{rows, inner, a}, Array{inner, cols, b}, Result{rows, cols, c, !overlaps},
        [&] { return velkora::ProductPackingHeapBytes(rows, inner, cols); },
        [](CMatrix& l, CMatrix& r) { return l * r; },
        [&](double** l, double** r, double** result) { velkora::MultiplyInto(l, r, result, rows, inner, cols); });
}

int VELKORA_C_CALL velkora_transpose(int rows, int cols, const double* a, double* t) {
    if (!Given(a, rows, cols) || !Given(t, cols, rows)) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) return VELKORA_OK;
    const Count count = static_cast<Count>(rows) * static_cast<Count>(cols);
    const bool direct = !Overlap(t, count, a, count);  // the copy reads a across t's rows
    return Operate(  // Transp's copy, into t where direct
        Elements(rows, cols), Array{rows, cols, a}, kNoInput, Result{cols, rows, t, direct}, Nothing,
        [](CMatrix& m, CMatrix&) { return m.Transp(); },
        [&](double** m, double**, double** result) { velkora::TransposeInto(m, result, rows, cols); });
}

int VELKORA_C_CALL velkora_equal(int rows, int cols, const double* a, const double* b, int* equal) {
    if (!Given(a, rows, cols) || !Given(b, rows, cols) || equal == nullptr) return VELKORA_INVALID_ARGUMENT;
    if (Empty(rows, cols)) {
        *equal = 1;  // no element differs
        return VELKORA_OK;
    }
    const auto lay = [&](TableLayout& l) {
        struct Pair {
            View left, right;
        };
        return Pair{TakeView(l, Array{rows, cols, a}), TakeView(l, Array{rows, cols, b})};
    };
    return OnTables(Elements(rows, cols), lay, Nothing, [&](const auto& views) {
        CMatrix left = Matrix(views.left), right = Matrix(views.right);
        *equal = left == right ? 1 : 0;
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_polyfit(int n, const double* x, const double* y, int degree, double* coef) {
    if (!Polynomial(coef, degree) || n < degree + 1 || !Given(x, n, 1) || !Given(y, n, 1)) {
        return VELKORA_INVALID_ARGUMENT;
    }
    return Status([&] {
        // Mnkm only reads the points, and writes coef only on success.
        double* points[2] = {const_cast<double*>(y), const_cast<double*>(x)};
        return Mnkm(n, degree, points, coef) != nullptr ? VELKORA_OK : VELKORA_SINGULAR;
    });
}

int VELKORA_C_CALL velkora_polyval(int degree, const double* coef, double x, double* value) {
    if (!Polynomial(coef, degree) || value == nullptr) return VELKORA_INVALID_ARGUMENT;
    *value = Gorner(const_cast<double*>(coef), x, degree);  // only read
    return VELKORA_OK;
}

int VELKORA_C_CALL velkora_polyval_array(int degree, const double* coef, int n, const double* x,
                                         double* values) {
    if (!Polynomial(coef, degree) || !Given(x, n, 1) || !Given(values, n, 1)) {
        return VELKORA_INVALID_ARGUMENT;
    }
    return Status([&] {
        velkora::GornerMany(coef, degree, x, n, values);  // Gorner's bits at every point
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_fit(int n, const double* x, const double* y, const double* w, int degree,
                               int mode, double* coefficients, double* centred_coefficients,
                               double* covariance, velkora_fit_summary* summary) {
    if (!Polynomial(coefficients, degree) || n < degree + 1 || !Given(x, n, 1) || !Given(y, n, 1) ||
        (w != nullptr && !Given(w, n, 1)) || (mode != VELKORA_FIT_CENTRED && mode != VELKORA_FIT_PRECISE)) {
        return VELKORA_INVALID_ARGUMENT;
    }
    return Status([&] {
        velkora::FitSummary s;
        const velkora::FitOutcome outcome =
            velkora::AccurateFit(n, x, y, w, degree, mode == VELKORA_FIT_PRECISE, coefficients,
                                 centred_coefficients, covariance, summary != nullptr ? &s : nullptr);
        if (outcome == velkora::FitOutcome::kInvalid) return VELKORA_INVALID_ARGUMENT;
        if (outcome == velkora::FitOutcome::kSingular) return VELKORA_SINGULAR;
        if (summary != nullptr) {
            *summary = velkora_fit_summary{s.residualSumOfSquares, s.rSquared, s.conditionNumber,
                                           s.expectedDigits,       s.centre,    s.scale,
                                           s.degreesOfFreedom,     s.refinements};
        }
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_fit_evaluate(int degree, const double* centred_coefficients, double centre,
                                        double scale, int n, const double* x, double* values) {
    // By the bits, a zero of either sign included: no arithmetic in the
    // caller's floating-point state, where denormals-are-zero would make a
    // subnormal scale (a fit's own, at subnormal abscissas) compare equal to 0.
    const bool finite = velkora::binary::Finite(centre) && velkora::binary::Finite(scale);
    const bool zero = (velkora::binary::Bits(scale) << 1) == 0;
    if (!Polynomial(centred_coefficients, degree) || !Given(x, n, 1) || !Given(values, n, 1) ||
        !finite || zero) {
        return VELKORA_INVALID_ARGUMENT;
    }
    return Status([&] {
        velkora::EvaluateCentred(degree, centred_coefficients, centre, scale, n, x, values);
        return VELKORA_OK;
    });
}

int VELKORA_C_CALL velkora_round(double x, int* result) {
    if (result == nullptr) return VELKORA_INVALID_ARGUMENT;
    *result = Round(x);
    return VELKORA_OK;
}

int VELKORA_C_CALL velkora_round_array(int n, const double* x, int* result) {
    if (!Given(x, n, 1) || !Given(result, n, 1)) return VELKORA_INVALID_ARGUMENT;
    velkora::RoundMany(x, n, result);
    return VELKORA_OK;
}

}  // extern "C"
