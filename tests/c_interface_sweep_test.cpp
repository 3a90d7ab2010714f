// Every function of the C interface (include/velkora_c.h), compiled into the
// unit tests over the counting heap, on shapes that keep their storage on
// the stack and shapes that take it from the heap (views' row tables, working
// copies, the elimination's bookkeeping, results, copies of coefficients):
// with each request failing in turn the call returns VELKORA_NO_MEMORY,
// writes no output, changes no input, leaves nothing allocated and gives
// the caller's floating-point state back; the call that completes gives the
// bits of a call on an untouched heap. And every other status writes nothing,
// and an output given as one of the inputs gets the bits of a separate one.
#include "velkora_c.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "counting_heap.h"
#include "golden/caller_states.h"
#include "guard_values.h"
#include "heap_fixture.h"
#include "core/fp_guard.h"
#include "kernels/kernels.h"

namespace {

using Doubles = std::vector<double>;
using testguard::Guard;
using testguard::kGuardInt;

// One call's arrays, end to end: the inputs (an output that is one of the
// inputs lies among them), the double outputs, the int outputs and a summary,
// all outputs filled with the guard.
struct Arrays {
    // Most calls take pointers into these vectors with fixed offsets, so the sizes set at
    // construction must not change before the call has run. When an output lies in the inputs, out
    // stays empty and in is the place to look for both the result and any damage.
    Doubles in, out;
    std::vector<int> ints;
    velkora_fit_summary summary;

    Arrays(Doubles inputs, std::size_t outDoubles, std::size_t outInts)
        : in(std::move(inputs)), out(outDoubles, Guard()), ints(outInts, kGuardInt) {
        // Filling the raw bytes covers any padding between the members as well. Bytes and the
        // memcmp of summaries compare the whole object, so padding left unset could differ between
        // two summaries that no call has touched.
        std::memset(&summary, 0xA5, sizeof summary);
    }
    // One snapshot holds inputs and outputs together, so a single comparison finds a changed input
    // as well as a written output. It compares bytes, not doubles, because a NaN is unequal to
    // itself and 0.0 equals -0.0 under the double comparison, while these tests are about bits.
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> bytes;
        auto add = [&](const void* p, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            bytes.insert(bytes.end(), b, b + n);
        };
        // The four parts follow one another without lengths or separators. Two snapshots can
        // therefore be compared only when their Arrays were built with the same sizes, as they are
        // wherever this is used.
        add(in.data(), in.size() * sizeof(double));
        add(out.data(), out.size() * sizeof(double));
        add(ints.data(), ints.size() * sizeof(int));
        add(&summary, sizeof summary);
        return bytes;
    }
};

// A call of one C function on its arrays; it returns the status.
using CCall = std::function<int(Arrays&)>;

// One row of the sweep. The inputs are kept here as a master copy from which fresh Arrays are
// built for each attempt, because a call that writes into its own inputs would otherwise hand
// changed data to the next attempt. An output that lies in the inputs is counted in neither
// outDoubles nor outInts.
struct Call {
    std::string label;
    Doubles in;
    std::size_t outDoubles, outInts;
    // The lambdas stored here run after Calls has returned, so they capture shapes and offsets by
    // value; a reference to a loop variable would dangle by then.
    CCall run;
    bool heap;  // obtains storage from the heap (else none at all)
};

// Values in [-4, 4) with a fixed sequence, dyadic so that sums and products
// round rarely but quotients often.
Doubles Values(std::size_t count, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so a seed names the same values
    // on every platform. The standard distributions carry no such promise, which is why the
    // scaling is done by hand below.
    std::mt19937 gen(seed);
    Doubles v(count);
    // The remainder is unsigned, so it has to become an int before 2048 is taken off, or small
    // values would wrap round to huge ones. A remainder of 0 gives -4, 2304 gives 256 / 512 = 0.5,
    // and 4095 gives 2047 / 512 = 3.998046875. Division by a power of two keeps them exact.
    for (double& x : v) x = static_cast<double>(static_cast<int>(gen() % 4096) - 2048) / 512.0;
    return v;
}

// An n x n matrix of Values with row 0 and column 0 zero: singular at the
// first step, so a large order costs no elimination.
Doubles SingularAtOnce(int n, unsigned seed) {
    Doubles a = Values(static_cast<std::size_t>(n) * n, seed);
    // Entry i of row 0 is at index i and entry i of column 0 at i * n; for n = 3 that clears 0, 1,
    // 2 and 0, 3, 6. With the first column zero there is no nonzero pivot to choose at the first
    // step, whatever rows are exchanged.
    for (int i = 0; i < n; ++i) a[i] = a[static_cast<std::size_t>(i) * n] = 0.0;
    return a;
}

// The first array is taken by value and extended, so the caller's own stays as it was. The second
// part begins at the length of the first, and the calls below rely on that for their offsets.
Doubles Join(Doubles a, const Doubles& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Abscissas 0.25 k - 3 and ordinates from Values: n points as x then y.
Doubles Points(int n, unsigned seed) {
    Doubles x(n);
    // For n = 5 the abscissas are -3, -2.75, -2.5, -2.25 and -2. They are exact in binary and all
    // different, so a fit through them is not singular for want of distinct points. The ordinates
    // begin at offset n.
    for (int k = 0; k < n; ++k) x[k] = 0.25 * k - 3.0;
    return Join(x, Values(n, seed));
}

// n weights from 0.5 to 1.5.
Doubles Weights(int n, unsigned seed) {
    Doubles w = Values(n, seed);
    // Values lie in [-4, 4), so the weights lie in [0.5, 1.5): -4 becomes 0.5 and 0 becomes 1.
    // None is zero or negative, so no point drops out of a weighted fit.
    for (double& v : w) v = 1.0 + v / 8.0;
    return w;
}

// Rows whose views' row tables (one pointer a row) leave the stack, which
// holds 512 doubles of them.
constexpr int kTableRows = 520 * static_cast<int>(sizeof(double) / sizeof(double*));

// Builds the table the sweep walks through. Most functions appear with a small shape that must
// make no heap request and a larger one that must make some, and many appear again with the output
// placed in an input, where a failed call has to leave that input as it was.
std::vector<Call> Calls() {
    std::vector<Call> calls;
    // The heap flag comes before the lambda here but last in Call, so that the lambda can close
    // the argument list. Keep the two orders in mind when adding a member.
    auto add = [&](std::string label, Doubles in, std::size_t outDoubles, std::size_t outInts, bool heap,
                   CCall run) {
        calls.push_back({std::move(label), std::move(in), outDoubles, outInts, run, heap});
    };

    // Order 3 is expected to stay on the stack and order 100 to ask the heap, which is what n > 3
    // expresses. If the library's stack limits change, these flags have to follow, since the sweep
    // checks both directions.
    for (int n : {3, 100}) {
        add("velkora_det of order " + std::to_string(n), Values(n * n, 1), 1, 0, n > 3,
            [n](Arrays& a) { return velkora_det(n, a.in.data(), a.out.data()); });
    }
    // kTableRows is 520 with pointers of 8 bytes and 1040 with pointers of 4, in both cases 520
    // doubles' worth of row pointers and so just over the 512 on the stack. The matrix then has at
    // least 270400 elements, hence the input that stops the elimination at once.
    add("velkora_det of the order whose tables leave the stack, singular at once", SingularAtOnce(kTableRows, 2), 1, 0, true,
        [](Arrays& a) { return velkora_det(kTableRows, a.in.data(), a.out.data()); });
    // The determinant goes to element 50 of the matrix it is computed from. There is no separate
    // output, so a result stored before the last request has succeeded would show up as a changed
    // input.
    add("velkora_det into its own matrix", Values(100 * 100, 1), 0, 0, true,
        [](Arrays& a) { return velkora_det(100, a.in.data(), a.in.data() + 50); });

    struct Shape { int rows, cols; };
    // The three shapes reach different storage: 3 x 2 fits the stack, 70 x 70 needs room for 4900
    // elements, and kTableRows x 2 has few elements but too many row pointers.
    for (Shape s : {Shape{3, 2}, Shape{70, 70}, Shape{kTableRows, 2}}) {
        add("velkora_rank of " + std::to_string(s.rows) + " x " + std::to_string(s.cols),
            Values(static_cast<std::size_t>(s.rows) * s.cols, 3), 0, 1, s.rows > 3,
            [s](Arrays& a) { return velkora_rank(s.rows, s.cols, a.in.data(), a.ints.data()); });
    }

    for (int n : {3, 100}) {
        // The right-hand side follows the matrix, at offset n * n: for order 3 the inputs are 12
        // doubles and the right-hand side starts at 9.
        add("velkora_solve of order " + std::to_string(n), Join(Values(n * n, 4), Values(n, 5)), n, 0, n > 3,
            [n](Arrays& a) { return velkora_solve(n, a.in.data(), a.in.data() + n * n, a.out.data()); });
    }
    // This call completes with a status other than VELKORA_OK. That suits the sweep, which takes
    // the status of the undisturbed run as the expected one and asks only that later runs agree
    // with it.
    add("velkora_solve of the order whose tables leave the stack, singular", Join(SingularAtOnce(kTableRows, 6), Values(kTableRows, 7)),
        kTableRows, 0, true, [](Arrays& a) {
            const std::size_t nn = static_cast<std::size_t>(kTableRows) * kTableRows;
            return velkora_solve(kTableRows, a.in.data(), a.in.data() + nn, a.out.data());
        });
    // Offset 10000 is 100 * 100, the start of the right-hand side, passed as both input and
    // output. A failed request must leave it intact, so the caller can try again with the same
    // data.
    add("velkora_solve into its right-hand side", Join(Values(100 * 100, 4), Values(100, 5)), 0, 0, true,
        [](Arrays& a) { return velkora_solve(100, a.in.data(), a.in.data() + 10000, a.in.data() + 10000); });

    struct System { int n, k; };
    // The last system is of small order but has 600 columns, so here it is the right-hand sides, 4
    // * 600 = 2400 doubles, that outgrow the stack and not the matrix. Only 3 x 3 with 2 columns
    // is expected to make no request.
    for (System s : {System{3, 2}, System{100, 3}, System{4, 600}}) {
        const std::size_t nn = static_cast<std::size_t>(s.n) * s.n, nk = static_cast<std::size_t>(s.n) * s.k;
        add("velkora_solve_many of order " + std::to_string(s.n) + ", " + std::to_string(s.k) + " columns",
            Join(Values(nn, 8), Values(nk, 9)), nk, 0, s.n > 3 || s.k > 2, [s, nn](Arrays& a) {
                return velkora_solve_many(s.n, a.in.data(), s.k, a.in.data() + nn, a.out.data());
            });
    }
    add("velkora_solve_many of the order whose tables leave the stack, singular",
        Join(SingularAtOnce(kTableRows, 10), Values(kTableRows, 11)), kTableRows, 0, true, [](Arrays& a) {
            const std::size_t nn = static_cast<std::size_t>(kTableRows) * kTableRows;
            return velkora_solve_many(kTableRows, a.in.data(), 1, a.in.data() + nn, a.out.data());
        });
    add("velkora_solve_many into its right-hand sides", Join(Values(100 * 100, 8), Values(300, 9)), 0, 0,
        true, [](Arrays& a) {
            return velkora_solve_many(100, a.in.data(), 3, a.in.data() + 10000, a.in.data() + 10000);
        });

    // The element-wise results and the transpose go straight into a
    // separate output (or into their operand, the transpose excepted): only
    // row tables too long for the stack come from the heap.
    for (Shape s : {Shape{2, 3}, Shape{kTableRows, 1}}) {
        // The element count serves both as the size of the result and as the offset of the second
        // operand. It is 6 for the 2 x 3 shape.
        const std::size_t count = static_cast<std::size_t>(s.rows) * s.cols;
        const std::string shape = " of " + std::to_string(s.rows) + " x " + std::to_string(s.cols);
        add("velkora_add" + shape, Join(Values(count, 12), Values(count, 13)), count, 0, s.rows > 2,
            [s, count](Arrays& a) {
                return velkora_add(s.rows, s.cols, a.in.data(), a.in.data() + count, a.out.data());
            });
        add("velkora_subtract" + shape, Join(Values(count, 14), Values(count, 15)), count, 0, s.rows > 2,
            [s, count](Arrays& a) {
                return velkora_subtract(s.rows, s.cols, a.in.data(), a.in.data() + count, a.out.data());
            });
        add("velkora_scale" + shape, Values(count, 16), count, 0, s.rows > 2,
            [s](Arrays& a) { return velkora_scale(s.rows, s.cols, a.in.data(), -0.75, a.out.data()); });
        add("velkora_transpose" + shape, Values(count, 17), count, 0, s.rows > 2,
            [s](Arrays& a) { return velkora_transpose(s.rows, s.cols, a.in.data(), a.out.data()); });
        // Both operands come from seed 18 and so are equal element for element; no early
        // difference can settle the answer.
        add("velkora_equal" + shape, Join(Values(count, 18), Values(count, 18)), 0, 1, s.rows > 2,
            [s, count](Arrays& a) {
                return velkora_equal(s.rows, s.cols, a.in.data(), a.in.data() + count, a.ints.data());
            });
    }
    add("velkora_add into its left operand", Values(12, 19), 0, 0, false,
        [](Arrays& a) { return velkora_add(2, 3, a.in.data(), a.in.data() + 6, a.in.data()); });
    add("velkora_subtract into its right operand", Values(12, 20), 0, 0, false,
        [](Arrays& a) { return velkora_subtract(2, 3, a.in.data(), a.in.data() + 6, a.in.data() + 6); });
    add("velkora_scale into its operand", Values(6, 21), 0, 0, false,
        [](Arrays& a) { return velkora_scale(2, 3, a.in.data(), 3.0, a.in.data()); });
    // Even 2 x 3 must use the heap here, though the same shape into a separate output must not.
    // Writing straight into the operand would destroy elements still to be read: position 1 of the
    // result takes old element 3, while old element 1 is still needed at position 2.
    add("velkora_transpose into its operand", Values(6, 22), 0, 0, true,
        [](Arrays& a) { return velkora_transpose(2, 3, a.in.data(), a.in.data()); });

    struct Product { int rows, inner, cols; };
    for (Product p : {Product{2, 3, 4}, Product{100, 100, 100}, Product{kTableRows, 1, 1}}) {
        // Whether a product packs is decided by the kernel set that Best returns, so the expected
        // heap use is asked of that kernel and not written down as a constant. The row count is
        // tested separately because workDoubles speaks only of the packing area.
        const std::size_t left = static_cast<std::size_t>(p.rows) * p.inner;
        // The packing area where the kernels pack, the row tables at kTableRows.
        const bool heap =
            velkora::kernels::Best().workDoubles(p.rows, p.inner, p.cols) != 0 || p.rows == kTableRows;
        add("velkora_multiply of " + std::to_string(p.rows) + " x " + std::to_string(p.inner) + " x " +
                std::to_string(p.cols),
            Join(Values(left, 23), Values(static_cast<std::size_t>(p.inner) * p.cols, 24)),
            static_cast<std::size_t>(p.rows) * p.cols, 0, heap, [p, left](Arrays& a) {
                return velkora_multiply(p.rows, p.inner, p.cols, a.in.data(), a.in.data() + left,
                                        a.out.data());
            });
    }
    // Two 3 x 3 factors of 9 doubles each, with the product over the first. Elements of the left
    // factor are needed for a whole row of the result, so the flag expects a request at this small
    // order too.
    add("velkora_multiply into its left operand", Values(18, 25), 0, 0, true,
        [](Arrays& a) { return velkora_multiply(3, 3, 3, a.in.data(), a.in.data() + 9, a.in.data()); });

    struct Fit { int n, degree; };
    // Degree 2 has 3 coefficients and is expected to fit the stack; degree 40 has 41 and is not.
    // Both have more points than coefficients, which the function requires to be at least as many.
    for (Fit f : {Fit{5, 2}, Fit{200, 40}}) {
        add("velkora_polyfit of degree " + std::to_string(f.degree), Points(f.n, 26), f.degree + 1, 0,
            f.degree > 2, [f](Arrays& a) {
                return velkora_polyfit(f.n, a.in.data(), a.in.data() + f.n, f.degree, a.out.data());
            });
    }
    add("velkora_polyval", Values(4, 27), 1, 0, false,
        [](Arrays& a) { return velkora_polyval(3, a.in.data(), 1.5, a.out.data()); });
    // The coefficients take degree + 1 places and the 20 points follow them. Both evaluators are
    // run at the same degrees, with the short polynomial making no request and the one of 201
    // coefficients making some.
    for (int degree : {3, 200}) {
        add("velkora_polyval_array of degree " + std::to_string(degree),
            Join(Values(degree + 1, 28), Values(20, 29)), 20, 0, degree > 3, [degree](Arrays& a) {
                return velkora_polyval_array(degree, a.in.data(), 20, a.in.data() + degree + 1, a.out.data());
            });
        add("velkora_fit_evaluate of degree " + std::to_string(degree),
            Join(Values(degree + 1, 30), Values(20, 31)), 20, 0, degree > 3, [degree](Arrays& a) {
                return velkora_fit_evaluate(degree, a.in.data(), 0.5, 4.0, 20, a.in.data() + degree + 1,
                                            a.out.data());
            });
    }
    // The 20 values land on the first 20 of the 201 coefficients. Those are still needed for later
    // points, so the coefficients have to be copied first, and the copy's request is the one that
    // must fail without a trace.
    add("velkora_polyval_array over its coefficients", Join(Values(201, 28), Values(20, 29)), 0, 0, true,
        [](Arrays& a) {
            return velkora_polyval_array(200, a.in.data(), 20, a.in.data() + 201, a.in.data());
        });

    for (Fit f : {Fit{12, 2}, Fit{200, 24}}) {
        for (int mode : {VELKORA_FIT_CENTRED, VELKORA_FIT_PRECISE}) {
            // The outputs are laid end to end: coefficients, centred coefficients, then the size x
            // size covariance. Degree 2 takes 3 + 3 + 9 = 15 doubles and degree 24 takes 25 + 25 +
            // 625 = 675.
            const std::size_t size = static_cast<std::size_t>(f.degree) + 1;
            // Weights after the points.
            Doubles in = Join(Points(f.n, 32), Weights(f.n, 33));
            add("velkora_fit of degree " + std::to_string(f.degree) +
                    (mode == VELKORA_FIT_PRECISE ? ", precise" : ""),
                in, 2 * size + size * size, 0, f.degree > 2, [f, mode, size](Arrays& a) {
                    double* out = a.out.data();
                    return velkora_fit(f.n, a.in.data(), a.in.data() + f.n, a.in.data() + 2 * f.n, f.degree,
                                       mode, out, out + size, out + 2 * size, &a.summary);
                });
        }
    }
    // The coefficients overwrite the first 25 abscissas and the centred ones the first 25
    // ordinates. Weights and covariance are left out as null pointers, which the function accepts.
    add("velkora_fit into its points", Points(200, 34), 0, 0, true, [](Arrays& a) {
        return velkora_fit(200, a.in.data(), a.in.data() + 200, nullptr, 24, VELKORA_FIT_CENTRED, a.in.data(),
                           a.in.data() + 200, nullptr, &a.summary);
    });

    add("velkora_round", Values(1, 35), 0, 1, false,
        [](Arrays& a) { return velkora_round(a.in[0], a.ints.data()); });
    add("velkora_round_array", Values(10, 36), 0, 10, false,
        [](Arrays& a) { return velkora_round_array(10, a.in.data(), a.ints.data()); });
    // The version is returned as the function's value and not through a pointer, so the wrapper
    // stores it in ints, where the byte comparison sees it, and supplies a status of its own.
    add("velkora_version", {}, 0, 1, false, [](Arrays& a) {
        a.ints[0] = velkora_version();
        return VELKORA_OK;
    });
    add("velkora_message", {}, 0, 0, false,
        [](Arrays&) { return velkora_message(VELKORA_NO_MEMORY) != nullptr ? VELKORA_OK : -1; });
    return calls;
}

// Carries a status across to ExpectCleanFailures, which is told of a failed attempt by an
// exception type. The C functions themselves report the failure by returning VELKORA_NO_MEMORY.
struct NoMemory {};

using CInterfaceSweep = HeapChecked;

// The caller's register before and after one call: a caller in another
// state gets all of it back, flags included; one in the standard state
// keeps its flags and its control bits.
void ExpectStateGivenBack(velkora::fp::Control before, velkora::fp::Control after) {
    // The first branch allows new exception flags, since the arithmetic of the call may raise them
    // in the standard state. The second allows none: whatever the call raised has to be gone
    // together with the state it worked in.
    if ((before & velkora::fp::kControlBits) == velkora::fp::kStandard) {
        EXPECT_EQ(after & velkora::fp::kControlBits, velkora::fp::kStandard);
        // The mask asks that bits set before are still set, and ignores bits that are new. With
        // flags 01 before, 11 afterwards passes because 11 & 01 is 01, while 10 fails because 10 &
        // 01 is 0.
        EXPECT_EQ(after & before, before) << "the caller's flags were dropped";
    } else {
        EXPECT_EQ(after, before);
    }
}

// Each call is run once undisturbed for its status and bytes, then under two caller states with
// its requests failing in turn. An attempt ends either in VELKORA_NO_MEMORY, with the arrays as
// they were built, or in exactly the reference result.
TEST_F(CInterfaceSweep, EveryFunctionFailsCleanlyAtEveryAllocation) {
    // This value is both the base from which the other states are formed and what is put back
    // after each call, so it has to be read before the first change to the register.
    const velkora::fp::Control standard = velkora::fp::Read();
    // The standard state, and the last (and most different) of the others.
    const golden::CallerState states[] = {{"the standard state", velkora::fp::kStandard},
                                          golden::kCallerStates[std::size(golden::kCallerStates) - 1]};
    for (const Call& call : Calls()) {
        // What the call gives on an untouched heap.
        Arrays expected(call.in, call.outDoubles, call.outInts);
        testheap::Reset();
        // The status is recorded and not required to be VELKORA_OK, because the singular systems
        // in the table are meant to complete with another one. The snapshot is taken after the
        // run, so for calls into their own inputs it holds the result there.
        const int status = call.run(expected);
        const std::vector<unsigned char> result = expected.Bytes();
        for (const golden::CallerState& state : states) {
            SCOPED_TRACE(call.label + ", " + state.name);
            // The arrays live outside the lambda so that the second lambda can still look at them
            // after an attempt has failed. The snapshot before is taken while they are fresh, and
            // any later rebuild from the same Call gives the same bytes.
            Arrays arrays(call.in, call.outDoubles, call.outInts);
            const std::vector<unsigned char> before = arrays.Bytes();
            const std::size_t requests = ExpectCleanFailures<NoMemory>(
                [&] {
                    // Rebuilding comes before the register is changed. The first attempt may be
                    // followed by many others, and each has to start from guard-filled outputs and
                    // original inputs.
                    arrays = Arrays(call.in, call.outDoubles, call.outInts);
                    // Only the control bits are replaced by those of the state; the remaining
                    // bits, the flags among them, keep their values from the start of the test.
                    velkora::fp::Write((standard & ~velkora::fp::kControlBits) | state.control);
                    // The register is read back so that the comparison is with what it really
                    // holds at the call, not with what was requested.
                    const velkora::fp::Control set = velkora::fp::Read();
                    const int got = call.run(arrays);
                    // The register is read before anything else runs, since other floating-point
                    // code could raise flags of its own. It is then put back to standard before
                    // the checks, so that the test framework does not run in a foreign state.
                    const velkora::fp::Control after = velkora::fp::Read();
                    velkora::fp::Write(standard);
                    ExpectStateGivenBack(set, after);
                    // Thrown only after the register has been checked and restored, so the rule
                    // about the caller's state is tested on failed attempts too and the exception
                    // does not carry a foreign state out of the lambda.
                    if (got == VELKORA_NO_MEMORY) throw NoMemory{};
                    EXPECT_EQ(got, status);
                    EXPECT_TRUE(arrays.Bytes() == result) << "other bits than on an untouched heap";
                },
                [&] { EXPECT_TRUE(arrays.Bytes() == before) << "written on VELKORA_NO_MEMORY"; });
            // Both directions matter. A heap call without a request would mean that no failure
            // path was tested, and a request from a call marked as heap-free would mean that it
            // can now fail for lack of memory.
            if (call.heap) {
                EXPECT_GE(requests, 1u) << "no failure reached";
            } else {
                EXPECT_EQ(requests, 0u);
            }
        }
    }
}

// Every status but VELKORA_OK, of every function that can return it, on
// guard-filled outputs: nothing written, nothing read beyond the refusal.
TEST(CInterfaceStatuses, NoOutputIsWrittenOnAnyFailure) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Inputs: a 3 x 3 matrix, a right-hand side, then spare values.
    const Doubles square = {2, 1, 0, 1, 3, 1, 0, 1, 4}, column = {1, 2, 3};
    // The rows of rankOne are 1, 2 and 3 times the first, so elimination of the first column
    // leaves nothing but zeros. Unlike the zero matrix, it lets the elimination take a step before
    // it turns out to be singular.
    const Doubles zero(9, 0.0), rankOne = {1, 2, 3, 2, 4, 6, 3, 6, 9};
    // Singular only at its last pivot, which Gauss tests and Det does not.
    const Doubles lastPivot = {1, 2, 2, 4};
    // The status is part of the case here, unlike in the sweep: these calls are meant to be
    // refused, and for a particular reason.
    struct Case {
        const char* label;
        Doubles in;
        int status;
        CCall run;
    };
    // Four abscissas, then four ordinates. In sameX the abscissas are all 2, which fixes a value
    // at one place but no slope, so degree 1 is singular.
    const Doubles points = {0, 1, 2, 3, 1, 3, 5, 8}, sameX = {2, 2, 2, 2, 1, 3, 5, 8};
    // Both bad values sit at the second point, index 1 for the abscissa and index 5 for the
    // ordinate, so a look at the first point alone would not find them.
    const Doubles nanX = {0, nan, 2, 3, 1, 3, 5, 8}, infY = {0, 1, 2, 3, 1, inf, 5, 8};
    // Twelve values: abscissas, ordinates, and weights from index 8. With the weights all 0 no
    // point counts and the fit is singular, which is a different outcome from the NaN weight, an
    // invalid argument.
    const Doubles weights = {0, 1, 2, 3, 1, 3, 5, 8, 0, 0, 0, 0},
                  nanW = {0, 1, 2, 3, 1, 3, 5, 8, 1, nan, 1, 1};
    constexpr int kInvalid = VELKORA_INVALID_ARGUMENT, kSingular = VELKORA_SINGULAR;
    // A refused argument is set among otherwise usable ones, so the status can be put down to it.
    // The singular cases pass valid arguments and fail only in the computation, several of them
    // with the output in an input that must survive.
    const Case cases[] = {
        {"velkora_det of a null matrix", square, kInvalid,
         [](Arrays& a) { return velkora_det(3, nullptr, a.out.data()); }},
        {"velkora_det to a null result", square, kInvalid,
         [](Arrays& a) { return velkora_det(3, a.in.data(), nullptr); }},
        {"velkora_det of order -1", square, kInvalid,
         [](Arrays& a) { return velkora_det(-1, a.in.data(), a.out.data()); }},
        {"velkora_rank of a null matrix", square, kInvalid,
         [](Arrays& a) { return velkora_rank(3, 3, nullptr, a.ints.data()); }},
        {"velkora_rank to a null result", square, kInvalid,
         [](Arrays& a) { return velkora_rank(3, 3, a.in.data(), nullptr); }},
        {"velkora_rank of -1 columns", square, kInvalid,
         [](Arrays& a) { return velkora_rank(3, -1, a.in.data(), a.ints.data()); }},
        {"velkora_solve of a null matrix", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve(3, nullptr, a.in.data() + 9, a.out.data()); }},
        {"velkora_solve of a null right-hand side", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve(3, a.in.data(), nullptr, a.out.data()); }},
        {"velkora_solve to a null solution", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve(3, a.in.data(), a.in.data() + 9, nullptr); }},
        {"velkora_solve of order -1", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve(-1, a.in.data(), a.in.data() + 9, a.out.data()); }},
        {"velkora_solve of a zero matrix", Join(zero, column), kSingular,
         [](Arrays& a) { return velkora_solve(3, a.in.data(), a.in.data() + 9, a.out.data()); }},
        {"velkora_solve singular at its last pivot", Join(lastPivot, column), kSingular,
         [](Arrays& a) { return velkora_solve(2, a.in.data(), a.in.data() + 4, a.out.data()); }},
        {"velkora_solve of rank one into its right-hand side", Join(rankOne, column), kSingular,
         [](Arrays& a) { return velkora_solve(3, a.in.data(), a.in.data() + 9, a.in.data() + 9); }},
        {"velkora_solve_many of a null matrix", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve_many(3, nullptr, 1, a.in.data() + 9, a.out.data()); }},
        {"velkora_solve_many of null right-hand sides", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve_many(3, a.in.data(), 1, nullptr, a.out.data()); }},
        {"velkora_solve_many to a null solution", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve_many(3, a.in.data(), 1, a.in.data() + 9, nullptr); }},
        {"velkora_solve_many of -1 columns", Join(square, column), kInvalid,
         [](Arrays& a) { return velkora_solve_many(3, a.in.data(), -1, a.in.data() + 9, a.out.data()); }},
        {"velkora_solve_many of a zero matrix", Join(zero, column), kSingular,
         [](Arrays& a) { return velkora_solve_many(3, a.in.data(), 1, a.in.data() + 9, a.out.data()); }},
        {"velkora_solve_many singular at its last pivot", Join(lastPivot, column), kSingular,
         [](Arrays& a) { return velkora_solve_many(2, a.in.data(), 1, a.in.data() + 4, a.out.data()); }},
        {"velkora_solve_many of rank one into its right-hand sides", Join(rankOne, square), kSingular,
         [](Arrays& a) { return velkora_solve_many(3, a.in.data(), 3, a.in.data() + 9, a.in.data() + 9); }},
        {"velkora_add of a null operand", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_add(3, 3, a.in.data(), nullptr, a.out.data()); }},
        {"velkora_add to a null result", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_add(3, 3, a.in.data(), a.in.data() + 9, nullptr); }},
        {"velkora_add of -1 rows", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_add(-1, 3, a.in.data(), a.in.data() + 9, a.out.data()); }},
        {"velkora_subtract of a null operand", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_subtract(3, 3, nullptr, a.in.data() + 9, a.out.data()); }},
        {"velkora_subtract of -1 columns", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_subtract(3, -1, a.in.data(), a.in.data() + 9, a.out.data()); }},
        {"velkora_scale of a null operand", square, kInvalid,
         [](Arrays& a) { return velkora_scale(3, 3, nullptr, 2.0, a.out.data()); }},
        {"velkora_scale to a null result", square, kInvalid,
         [](Arrays& a) { return velkora_scale(3, 3, a.in.data(), 2.0, nullptr); }},
        {"velkora_multiply of a null right factor", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_multiply(3, 3, 3, a.in.data(), nullptr, a.out.data()); }},
        {"velkora_multiply to a null result", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_multiply(3, 3, 3, a.in.data(), a.in.data() + 9, nullptr); }},
        {"velkora_multiply of inner size -1", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_multiply(3, -1, 3, a.in.data(), a.in.data() + 9, a.out.data()); }},
        {"velkora_transpose to a null result", square, kInvalid,
         [](Arrays& a) { return velkora_transpose(3, 3, a.in.data(), nullptr); }},
        {"velkora_transpose of -1 rows", square, kInvalid,
         [](Arrays& a) { return velkora_transpose(-1, 3, a.in.data(), a.out.data()); }},
        {"velkora_equal of a null operand", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_equal(3, 3, nullptr, a.in.data() + 9, a.ints.data()); }},
        {"velkora_equal to a null result", Join(square, square), kInvalid,
         [](Arrays& a) { return velkora_equal(3, 3, a.in.data(), a.in.data() + 9, nullptr); }},
        {"velkora_polyfit of null abscissas", points, kInvalid,
         [](Arrays& a) { return velkora_polyfit(4, nullptr, a.in.data() + 4, 1, a.out.data()); }},
        {"velkora_polyfit to null coefficients", points, kInvalid,
         [](Arrays& a) { return velkora_polyfit(4, a.in.data(), a.in.data() + 4, 1, nullptr); }},
        {"velkora_polyfit of degree -1", points, kInvalid,
         [](Arrays& a) { return velkora_polyfit(4, a.in.data(), a.in.data() + 4, -1, a.out.data()); }},
        {"velkora_polyfit of 4 points at degree 4", points, kInvalid,
         [](Arrays& a) { return velkora_polyfit(4, a.in.data(), a.in.data() + 4, 4, a.out.data()); }},
        {"velkora_polyfit of one abscissa", sameX, kSingular,
         [](Arrays& a) { return velkora_polyfit(4, a.in.data(), a.in.data() + 4, 1, a.out.data()); }},
        {"velkora_polyfit of one abscissa into its ordinates", sameX, kSingular,
         [](Arrays& a) { return velkora_polyfit(4, a.in.data(), a.in.data() + 4, 1, a.in.data() + 4); }},
        {"velkora_polyval of null coefficients", square, kInvalid,
         [](Arrays& a) { return velkora_polyval(2, nullptr, 1.0, a.out.data()); }},
        {"velkora_polyval to a null value", square, kInvalid,
         [](Arrays& a) { return velkora_polyval(2, a.in.data(), 1.0, nullptr); }},
        {"velkora_polyval of degree -1", square, kInvalid,
         [](Arrays& a) { return velkora_polyval(-1, a.in.data(), 1.0, a.out.data()); }},
        {"velkora_polyval_array of null points", square, kInvalid,
         [](Arrays& a) { return velkora_polyval_array(2, a.in.data(), 3, nullptr, a.out.data()); }},
        {"velkora_polyval_array to null values", square, kInvalid,
         [](Arrays& a) { return velkora_polyval_array(2, a.in.data(), 3, a.in.data() + 3, nullptr); }},
        {"velkora_polyval_array of -1 points", square, kInvalid,
         [](Arrays& a) { return velkora_polyval_array(2, a.in.data(), -1, a.in.data() + 3, a.out.data()); }},
        {"velkora_round to a null result", square, kInvalid,
         [](Arrays&) { return velkora_round(1.5, nullptr); }},
        {"velkora_round_array of null values", square, kInvalid,
         [](Arrays& a) { return velkora_round_array(3, nullptr, a.ints.data()); }},
        {"velkora_round_array to a null result", square, kInvalid,
         [](Arrays& a) { return velkora_round_array(3, a.in.data(), nullptr); }},
        {"velkora_round_array of -1 values", square, kInvalid,
         [](Arrays& a) { return velkora_round_array(-1, a.in.data(), a.ints.data()); }},
        {"velkora_fit of null ordinates", points, kInvalid,
         [](Arrays& a) {
             // Degree 1 has 2 coefficients, so the outputs start at 0, 2 and 4, the last being a 2
             // x 2 covariance. This layout is shared by the other fits of degree 1 with separate
             // outputs.
             return velkora_fit(4, a.in.data(), nullptr, nullptr, 1, 0, a.out.data(), a.out.data() + 2,
                                a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit to null coefficients", points, kInvalid,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 1, 0, nullptr, a.out.data() + 2,
                                a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of degree 101", Doubles(204, 1.0), kInvalid,
         [](Arrays& a) {
             // Degree 101 has 102 coefficients and there are 102 points, so it is the degree
             // itself that is refused and not a lack of points. The abscissas are also all equal,
             // and the expected status shows that the arguments are judged before singularity.
             return velkora_fit(102, a.in.data(), a.in.data() + 102, nullptr, 101, 0, a.out.data(), nullptr,
                                nullptr, &a.summary);
         }},
        {"velkora_fit of mode 2", points, kInvalid,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 1, 2, a.out.data(),
                                a.out.data() + 2, a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of 4 points at degree 4", points, kInvalid,
         [](Arrays& a) {
             // Degree 4 needs 5 coefficients, one more than the 4 points can determine. This
             // counts as an invalid argument and not as a singular system.
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 4, 0, a.out.data(), nullptr,
                                nullptr, &a.summary);
         }},
        {"velkora_fit of a NaN abscissa", nanX, kInvalid,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 1, 0, a.out.data(),
                                a.out.data() + 2, a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of an infinite ordinate, precise", infY, kInvalid,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 1, 1, a.out.data(),
                                a.out.data() + 2, a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of a NaN weight", nanW, kInvalid,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, a.in.data() + 8, 1, 0, a.out.data(),
                                a.out.data() + 2, a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of one abscissa", sameX, kSingular,
         [](Arrays& a) {
             return velkora_fit(4, a.in.data(), a.in.data() + 4, nullptr, 1, 0, a.out.data(),
                                a.out.data() + 2, a.out.data() + 4, &a.summary);
         }},
        {"velkora_fit of weights all 0 into its points", weights, kSingular,
         [](Arrays& a) {
             // The outputs cover the inputs exactly: 2 coefficients over the abscissas, 2 centred
             // ones over the ordinates and the 2 x 2 covariance over the 4 weights. The fit must
             // therefore know that it has succeeded before it stores anything.
             return velkora_fit(4, a.in.data(), a.in.data() + 4, a.in.data() + 8, 1, 1, a.in.data(),
                                a.in.data() + 4, a.in.data() + 8, &a.summary);
         }},
        {"velkora_fit_evaluate of null coefficients", square, kInvalid,
         [](Arrays& a) {
             return velkora_fit_evaluate(2, nullptr, 0.0, 1.0, 3, a.in.data() + 3, a.out.data());
         }},
        {"velkora_fit_evaluate to null values", square, kInvalid,
         [](Arrays& a) {
             return velkora_fit_evaluate(2, a.in.data(), 0.0, 1.0, 3, a.in.data() + 3, nullptr);
         }},
        {"velkora_fit_evaluate of scale 0", square, kInvalid,
         [](Arrays& a) {
             // An exact zero is refused, while a subnormal scale has to be accepted;
             // TheCallersStateRefusesNothing covers that side.
             return velkora_fit_evaluate(2, a.in.data(), 0.0, 0.0, 3, a.in.data() + 3, a.out.data());
         }},
        {"velkora_fit_evaluate of an infinite centre", square, kInvalid,
         [inf](Arrays& a) {
             // The infinity has to be captured, because a const double that is not constexpr
             // cannot be used in a lambda without a capture.
             return velkora_fit_evaluate(2, a.in.data(), inf, 1.0, 3, a.in.data() + 3, a.out.data());
         }},
        {"velkora_fit_evaluate of -1 points", square, kInvalid,
         [](Arrays& a) {
             return velkora_fit_evaluate(2, a.in.data(), 0.0, 1.0, -1, a.in.data() + 3, a.out.data());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Arrays arrays(c.in, 32, 12);
        // The snapshot includes the inputs, so the cases that pass an input as the output are
        // checked by the same comparison as the others.
        const std::vector<unsigned char> before = arrays.Bytes();
        EXPECT_EQ(c.run(arrays), c.status);
        EXPECT_TRUE(arrays.Bytes() == before) << "written on a failure";
    }
}

// An output given as one of the inputs, where the header allows it: the
// output's bits are those of a separate array, whichever path the call
// takes (a product's packing, the blocked elimination, a copy of
// coefficients from the heap).
TEST(CInterfaceStatuses, AnOutputThatIsAnInputGetsTheBitsOfASeparateOne) {
    // The output pointer is an argument of run, so one lambda serves both runs: once with a
    // separate array and once with the address at doubles into the inputs. The inputs are
    // otherwise passed identically.
    struct Case {
        std::string label;
        Doubles in;
        std::size_t at, count;  // where the output lies in the inputs, and its doubles
        std::function<int(Arrays&, double* out)> run;
    };
    std::vector<Case> cases;
    auto add = [&](std::string label, Doubles in, std::size_t at, std::size_t count,
                   std::function<int(Arrays&, double*)> run) {
        cases.push_back({std::move(label), std::move(in), at, count, std::move(run)});
    };
    add("velkora_det into its first element", Values(25, 40), 0, 1,
        [](Arrays& a, double* out) { return velkora_det(5, a.in.data(), out); });
    // Order 5 and order 100 are meant to take different paths through the elimination, and the
    // rule about shared arrays has to hold on both.
    for (int n : {5, 100}) {
        const std::size_t nn = static_cast<std::size_t>(n) * n;
        const std::string order = " of order " + std::to_string(n);
        add("velkora_solve" + order + " into its right-hand side", Join(Values(nn, 41), Values(n, 42)), nn, n,
            [n, nn](Arrays& a, double* out) { return velkora_solve(n, a.in.data(), a.in.data() + nn, out); });
        // The solution covers the first row of the matrix. A solver that stored unknowns while
        // still reading the caller's matrix would spoil that row.
        add("velkora_solve" + order + " into its matrix", Join(Values(nn, 43), Values(n, 44)), 0, n,
            [n, nn](Arrays& a, double* out) { return velkora_solve(n, a.in.data(), a.in.data() + nn, out); });
        add("velkora_solve_many" + order + " into its right-hand sides",
            Join(Values(nn, 45), Values(3 * n, 46)), nn, 3 * n, [n, nn](Arrays& a, double* out) {
                return velkora_solve_many(n, a.in.data(), 3, a.in.data() + nn, out);
            });
        // With n right-hand sides the solution has n * n elements and covers the matrix
        // completely, which is why this case uses nn where the previous one uses 3 * n.
        add("velkora_solve_many" + order + " into its matrix", Join(Values(nn, 47), Values(nn, 48)), 0, nn,
            [n, nn](Arrays& a, double* out) {
                return velkora_solve_many(n, a.in.data(), n, a.in.data() + nn, out);
            });
    }
    for (std::size_t at : {0, 6}) {
        const std::string operand = at == 0 ? " into its left operand" : " into its right operand";
        add("velkora_add" + operand, Values(12, 49), at, 6,
            [](Arrays& a, double* out) { return velkora_add(2, 3, a.in.data(), a.in.data() + 6, out); });
        add("velkora_subtract" + operand, Values(12, 50), at, 6,
            [](Arrays& a, double* out) { return velkora_subtract(2, 3, a.in.data(), a.in.data() + 6, out); });
        // The answer is an int, so count is 0 and the output pointer goes unused; the comparison
        // of ints at the end does the checking.
        add("velkora_equal" + operand, Values(12, 51), at, 0, [](Arrays& a, double*) {
            return velkora_equal(2, 3, a.in.data(), a.in.data() + 6, a.ints.data());
        });
    }
    add("velkora_scale into its operand", Values(6, 52), 0, 6,
        [](Arrays& a, double* out) { return velkora_scale(2, 3, a.in.data(), -1.5, out); });
    // A matrix that is not square changes its row length in place: elements 0 1 2 3 4 5 must end
    // up in the order 0 3 1 4 2 5. Swapping pairs across the diagonal, enough for a square matrix,
    // would not give this.
    add("velkora_transpose of 2 x 3 into its operand", Values(6, 53), 0, 6,
        [](Arrays& a, double* out) { return velkora_transpose(2, 3, a.in.data(), out); });
    for (int n : {3, 100}) {
        const std::size_t nn = static_cast<std::size_t>(n) * n;
        for (std::size_t at : {std::size_t{0}, nn}) {
            add("velkora_multiply of order " + std::to_string(n) +
                    (at == 0 ? " into its left factor" : " into its right factor"),
                Values(2 * nn, 54), at, nn, [n, nn](Arrays& a, double* out) {
                    return velkora_multiply(n, n, n, a.in.data(), a.in.data() + nn, out);
                });
        }
    }
    // Rows of a product that overlap its left factor only in part.
    add("velkora_multiply of 3 x 2 x 2 over the end of its left factor", Values(10, 55), 3, 6,
        [](Arrays& a, double* out) { return velkora_multiply(3, 2, 2, a.in.data(), a.in.data() + 6, out); });
    for (std::size_t at : {0, 30}) {
        add(std::string("velkora_polyfit into its ") + (at == 0 ? "abscissas" : "ordinates"), Points(30, 56),
            at, 5, [](Arrays& a, double* out) {
                return velkora_polyfit(30, a.in.data(), a.in.data() + 30, 4, out);
            });
    }
    add("velkora_polyval into its first coefficient", Values(4, 57), 0, 1,
        [](Arrays& a, double* out) { return velkora_polyval(3, a.in.data(), 0.75, out); });
    // More points than any kernel's lanes take at once, so that values
    // written early would be read as coefficients later.
    for (int degree : {30, 200}) {
        const std::size_t size = static_cast<std::size_t>(degree) + 1;
        const std::string of = " of degree " + std::to_string(degree);
        // The points start at size, so value k replaces point k and no coefficient is touched.
        // This is the mildest form of sharing; the next two cases put coefficients at risk.
        add("velkora_polyval_array" + of + " into its points", Join(Values(size, 58), Values(100, 59)), size,
            100, [degree, size](Arrays& a, double* out) {
                return velkora_polyval_array(degree, a.in.data(), 100, a.in.data() + size, out);
            });
        // At degree 200 the 100 values stay within the 201 coefficients. At degree 30 they run
        // past the 31 coefficients and over the first 69 points, so both inputs are overwritten in
        // one call.
        add("velkora_polyval_array" + of + " over its coefficients", Join(Values(size, 60), Values(100, 61)),
            0, 100, [degree, size](Arrays& a, double* out) {
                return velkora_polyval_array(degree, a.in.data(), 100, a.in.data() + size, out);
            });
        // The output starts at 15 for degree 30 and at 100 for degree 200. In the first case it
        // runs from 15 to 114, over the end of the coefficients and on into the points, which
        // start at 31; in the second it ends at 199 and stays within the coefficients.
        add("velkora_polyval_array" + of + " over the end of its coefficients",
            Join(Values(size, 62), Values(100, 63)), size / 2, 100, [degree, size](Arrays& a, double* out) {
                return velkora_polyval_array(degree, a.in.data(), 100, a.in.data() + size, out);
            });
        add("velkora_fit_evaluate" + of + " into its points", Join(Values(size, 64), Values(100, 65)), size,
            100, [degree, size](Arrays& a, double* out) {
                return velkora_fit_evaluate(degree, a.in.data(), 0.25, 8.0, 100, a.in.data() + size, out);
            });
        add("velkora_fit_evaluate" + of + " over its coefficients", Join(Values(size, 66), Values(100, 67)),
            0, 100, [degree, size](Arrays& a, double* out) {
                return velkora_fit_evaluate(degree, a.in.data(), 0.25, 8.0, 100, a.in.data() + size, out);
            });
    }
    for (int degree : {2, 24}) {
        const int n = 200;
        const std::size_t size = static_cast<std::size_t>(degree) + 1;
        const std::string of = " of degree " + std::to_string(degree);
        // Each output in turn: coefficients, centred coefficients, covariance.
        for (int output = 0; output < 3; ++output) {
            // At degree 24 the covariance has 625 elements and starts at 200, so it reaches index
            // 824. The points and weights end at 599, and the size * size zeros joined to the
            // inputs below provide the room beyond them.
            const std::size_t count = output == 2 ? size * size : size;
            // The covariance of degree 24 is larger than the points: it
            // starts in the ordinates and runs on over the weights.
            const std::size_t at = output == 0 ? 0 : n;
            add("velkora_fit" + of + " into its points, output " + std::to_string(output),
                Join(Join(Points(n, 68), Weights(n, 69)), Doubles(size * size, 0.0)), at, count,
                [n, degree, size, output](Arrays& a, double* out) {
                    // The two outputs not under test go to scratch space that is dropped
                    // afterwards. Only one output shares storage at a time, so a difference can be
                    // traced to it.
                    Doubles others(2 * size + size * size);
                    double* c = output == 0 ? out : others.data();
                    double* centred = output == 1 ? out : others.data() + size;
                    double* covariance = output == 2 ? out : others.data() + 2 * size;
                    return velkora_fit(n, a.in.data(), a.in.data() + n, a.in.data() + 2 * n, degree,
                                       VELKORA_FIT_PRECISE, c, centred, covariance, &a.summary);
                });
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The separate run gets count doubles of its own and the aliased run none. Both start from
        // equal copies of the inputs and one guard int, so any difference afterwards comes from
        // where the output lies.
        Arrays separate(c.in, c.count, 1), aliased(c.in, 0, 1);
        // Both runs must succeed before there is anything to compare, since a failed call writes
        // nothing. A failure here ends the whole test and not just this case.
        ASSERT_EQ(c.run(separate, separate.out.data()), VELKORA_OK);
        ASSERT_EQ(c.run(aliased, aliased.in.data() + c.at), VELKORA_OK);
        // The test for 0 comes first because the data of an empty vector may be a null pointer,
        // which memcmp may not be given even for a length of 0.
        EXPECT_TRUE(c.count == 0 ||
                    std::memcmp(aliased.in.data() + c.at, separate.out.data(), c.count * sizeof(double)) == 0)
            << "other bits than into a separate array";
        // Calls that write no int leave the guard in both arrays, and those that fill no summary
        // leave its fill pattern, so these two checks can run for every case without asking which
        // outputs it has.
        EXPECT_EQ(aliased.ints, separate.ints);
        EXPECT_EQ(std::memcmp(&aliased.summary, &separate.summary, sizeof aliased.summary), 0);
    }
}

// What a call refuses does not depend on the caller's state: a subnormal
// scale (a fit's own, at subnormal abscissas) is no zero under
// denormals-are-zero either, and gives the same bits.
TEST(CInterfaceStatuses, TheCallersStateRefusesNothing) {
    const Doubles coef = {0.5, -1.0, 3.0}, x = {1e-310, 2e-310, -3e-310};
    // This is 2^-1074 * 2^12 = 2^-1062, about 2e-320 and far below the smallest normal double,
    // 2^-1022. It is computed while the register is still in its original state, since a mode that
    // flushes subnormals would turn it into 0.
    const double scale = std::numeric_limits<double>::denorm_min() * 4096;
    Doubles expected(3, Guard());
    // The reference comes from the state the test starts in. The assertion also shows that the
    // scale is accepted there, without which the comparisons below would say nothing.
    ASSERT_EQ(velkora_fit_evaluate(2, coef.data(), 0.0, scale, 3, x.data(), expected.data()), VELKORA_OK);
    const velkora::fp::Control standard = velkora::fp::Read();
    for (const golden::CallerState& state : golden::kCallerStates) {
        SCOPED_TRACE(state.name);
        Doubles values(3, Guard());
        // The changed state lasts for this one call. The values are allocated and filled before
        // it, and the checks follow after the register is restored, so they are not themselves
        // affected by rounding or flushing modes.
        velkora::fp::Write((standard & ~velkora::fp::kControlBits) | state.control);
        const int status = velkora_fit_evaluate(2, coef.data(), 0.0, scale, 3, x.data(), values.data());
        velkora::fp::Write(standard);
        EXPECT_EQ(status, VELKORA_OK);
        // The bits are compared and not the values, so a result that differs only in its last
        // place or in the sign of a zero counts as a failure.
        EXPECT_EQ(std::memcmp(values.data(), expected.data(), sizeof(double) * 3), 0);
    }
}

}  // namespace
