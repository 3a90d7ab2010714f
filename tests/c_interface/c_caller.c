/* A C program calling velkora_c as C, C#, VBA and Python callers do (plain C
   types, status codes, the caller's arrays), on every build of the module:
   Linux, and the Windows modules under wine. It uses C stdio alone (the
   Visual C++ flavour has no more).
     c_caller CASES              through the header and the import library
     c_caller --load MODULE CASES  through the module loaded at run time and
                                 its functions found by their plain names
                                 (GetProcAddress, dlsym)
   It checks:
     - every case of cases.txt: the status and the bits of the C++ entry
       points, the inputs unchanged;
     - the same bits in three caller floating-point states, and each state
       given back, after VELKORA_NO_MEMORY too;
     - arguments refused (null arrays, negative sizes, too few points, byte
       counts that overflow), outputs untouched on every failure, outputs
       that are inputs, the messages, the version.
   It prints one line a check, then "N passed, N failed". */
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "velkora_c.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* ---- The caller's floating-point states ---- */
#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
typedef unsigned int fp_state;
/* The control bits of MXCSR (the status flags are the caller's business). */
static fp_state read_state(void) { return _mm_getcsr() & 0xFFC0u; }
static void write_state(fp_state s) { _mm_setcsr(s | (_mm_getcsr() & 0x3Fu)); }
#define STANDARD 0x1F80u
static const fp_state caller_states[3] = {
    STANDARD | 0x8040u,                /* flush-to-zero, denormals-are-zero */
    STANDARD | 0x2000u,                /* rounding down */
    (STANDARD & ~0x0280u) | 0xC040u,   /* all of them, rounding up, invalid and divide-by-zero unmasked */
};
static const char* const state_names[3] = {"flush-to-zero and denormals-are-zero", "rounding down",
                                           "flush-to-zero, rounding up, exceptions unmasked"};
#else
#include <fenv.h>
typedef int fp_state;
static fp_state read_state(void) { return fegetround(); }
static void write_state(fp_state s) { fesetround(s); }
#define STANDARD FE_TONEAREST
static const fp_state caller_states[3] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
static const char* const state_names[3] = {"rounding up", "rounding down", "rounding toward zero"};
#endif

/* ---- The interface, linked or found by name ---- */
struct functions {
    int(VELKORA_C_CALL* version)(void);
    const char*(VELKORA_C_CALL* message)(int);
    int(VELKORA_C_CALL* det)(int, const double*, double*);
    int(VELKORA_C_CALL* rank)(int, int, const double*, int*);
    int(VELKORA_C_CALL* solve)(int, const double*, const double*, double*);
    int(VELKORA_C_CALL* add)(int, int, const double*, const double*, double*);
    int(VELKORA_C_CALL* subtract)(int, int, const double*, const double*, double*);
    int(VELKORA_C_CALL* scale)(int, int, const double*, double, double*);
    int(VELKORA_C_CALL* multiply)(int, int, int, const double*, const double*, double*);
    int(VELKORA_C_CALL* transpose)(int, int, const double*, double*);
    int(VELKORA_C_CALL* equal)(int, int, const double*, const double*, int*);
    int(VELKORA_C_CALL* polyfit)(int, const double*, const double*, int, double*);
    int(VELKORA_C_CALL* polyval)(int, const double*, double, double*);
    int(VELKORA_C_CALL* polyval_array)(int, const double*, int, const double*, double*);
    int(VELKORA_C_CALL* round)(double, int*);
    int(VELKORA_C_CALL* fit)(int, const double*, const double*, const double*, int, int, double*,
                             double*, double*, velkora_fit_summary*);
    int(VELKORA_C_CALL* fit_evaluate)(int, const double*, double, double, int, const double*, double*);
    int(VELKORA_C_CALL* solve_many)(int, const double*, int, const double*, double*);
    int(VELKORA_C_CALL* round_array)(int, const double*, int*);
};
static struct functions v;

static void link_functions(void) {
    v.version = velkora_version;
    v.message = velkora_message;
    v.det = velkora_det;
    v.rank = velkora_rank;
    v.solve = velkora_solve;
    v.add = velkora_add;
    v.subtract = velkora_subtract;
    v.scale = velkora_scale;
    v.multiply = velkora_multiply;
    v.transpose = velkora_transpose;
    v.equal = velkora_equal;
    v.polyfit = velkora_polyfit;
    v.polyval = velkora_polyval;
    v.polyval_array = velkora_polyval_array;
    v.round = velkora_round;
    v.fit = velkora_fit;
    v.fit_evaluate = velkora_fit_evaluate;
    v.solve_many = velkora_solve_many;
    v.round_array = velkora_round_array;
}

/* Finds every function by its plain name; 0 when the module or a name is missing. */
static int load_functions(const char* path) {
    static const char* const names[] = {
        "velkora_version", "velkora_message",  "velkora_det",      "velkora_rank",
        "velkora_solve",   "velkora_add",      "velkora_subtract", "velkora_scale",
        "velkora_multiply", "velkora_transpose", "velkora_equal",  "velkora_polyfit",
        "velkora_polyval", "velkora_polyval_array", "velkora_round", "velkora_fit",
        "velkora_fit_evaluate", "velkora_solve_many", "velkora_round_array"};
    /* The members of struct functions are function pointers of one size, in
       the order of names. */
    char* slot = (char*)&v;
    size_t k;
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path);
#else
    void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
    if (module == NULL) {
        printf("cannot load %s\n", path);
        return 0;
    }
    for (k = 0; k < sizeof names / sizeof names[0]; ++k, slot += sizeof v.version) {
#if defined(_WIN32)
        FARPROC found = GetProcAddress(module, names[k]);
#else
        void* found = dlsym(module, names[k]);
#endif
        if (found == NULL) {
            printf("%s exports no %s\n", path, names[k]);
            return 0;
        }
        memcpy(slot, &found, sizeof found);
    }
    return 1;
}

/* ---- Checks ---- */
static int passed, failed;

static void check_in(int ok, const char* state, const char* what) {
    if (ok) ++passed;
    else ++failed;
    printf("%s %s%s\n", ok ? "ok    " : "FAILED", state, what);
}

static void check(int ok, const char* what) { check_in(ok, "", what); }

/* ---- The cases of cases.txt ---- */
enum { MOST = 4096 };
static double in[MOST], saved[MOST], out[MOST], expected[MOST];

static const char* skip(const char* p) {
    while (*p == ' ') ++p;
    return p;
}

static int parse_int(const char** p) {
    const char* q = skip(*p);
    long long sign = 1, value = 0; /* INT_MIN's digits do not fit in an int */
    if (*q == '-') {
        sign = -1;
        ++q;
    }
    while (*q >= '0' && *q <= '9') value = value * 10 + (*q++ - '0');
    *p = q;
    return (int)(sign * value);
}

static int is_hex(const char* p) { return (*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f'); }

static double parse_hex(const char** p) {
    const char* q = skip(*p);
    unsigned long long bits = 0;
    double value;
    int k;
    for (k = 0; k < 16 && is_hex(q); ++k, ++q) bits = bits << 4 | (unsigned)(*q <= '9' ? *q - '0' : *q - 'a' + 10);
    *p = q;
    memcpy(&value, &bits, sizeof value);
    return value;
}

static int named(const char* line, const char* name) {
    size_t n = strlen(name);
    return strncmp(line, name, n) == 0 && line[n] == ' ';
}

/* fit N D MODE W: the accurate fit of the points x = in[0 .. N), y = in[N ..
   2N) with the weights in[2N .. 3N) when W is 1, at degree D in MODE, into
   out: the coefficients, the centred coefficients, the covariance, then the
   summary's members in order, its two ints as doubles; then the fit
   evaluated at the abscissas through t. */
static int fit_case(const int* n, const double* in, double* out) {
    const int size = n[1] + 1;
    double* centred = out + size;
    double* covariance = centred + size;
    double* summary = covariance + size * size;
    velkora_fit_summary s;
    int status = v.fit(n[0], in, in + n[0], n[3] ? in + 2 * n[0] : NULL, n[1], n[2], out, centred,
                       covariance, &s);
    if (status != VELKORA_OK) return status;
    summary[0] = s.residual_sum_of_squares;
    summary[1] = s.r_squared;
    summary[2] = s.condition_number;
    summary[3] = s.expected_digits;
    summary[4] = s.centre;
    summary[5] = s.scale;
    summary[6] = s.degrees_of_freedom;
    summary[7] = s.refinements;
    return v.fit_evaluate(n[1], centred, s.centre, s.scale, n[0], in, summary + 8);
}

/* One line of cases.txt: 1 when the interface gives its status and bits and
   leaves its inputs as they were. */
static int run_case(const char* line) {
    const int ints = named(line, "fit") ? 4
                     : named(line, "multiply") ? 3
                     : named(line, "det") || named(line, "solve") || named(line, "polyval") ? 1
                     : named(line, "round") ? 0 : 2;
    const int int_result = named(line, "rank") || named(line, "equal") || named(line, "round");
    const char* p = line;
    int n[4] = {0, 0, 0, 0}, count = 0, outputs = 0, status, got, got_int = 0, want_int = 0, k;
    while (*p != ' ') ++p;
    for (k = 0; k < ints; ++k) n[k] = parse_int(&p);
    for (p = skip(p); *p != '=' && count < MOST; p = skip(p)) in[count++] = parse_hex(&p);
    ++p;
    status = parse_int(&p);
    if (int_result && status == 0) want_int = parse_int(&p);
    for (p = skip(p); !int_result && is_hex(p) && outputs < MOST; p = skip(p)) expected[outputs++] = parse_hex(&p);
    memcpy(saved, in, sizeof(double) * (size_t)count);

    if (named(line, "det")) got = v.det(n[0], in, out);
    else if (named(line, "rank")) got = v.rank(n[0], n[1], in, &got_int);
    else if (named(line, "solve")) got = v.solve(n[0], in, in + n[0] * n[0], out);
    else if (named(line, "add")) got = v.add(n[0], n[1], in, in + n[0] * n[1], out);
    else if (named(line, "subtract")) got = v.subtract(n[0], n[1], in, in + n[0] * n[1], out);
    else if (named(line, "scale")) got = v.scale(n[0], n[1], in, in[count - 1], out);
    else if (named(line, "multiply")) got = v.multiply(n[0], n[1], n[2], in, in + n[0] * n[1], out);
    else if (named(line, "transpose")) got = v.transpose(n[0], n[1], in, out);
    else if (named(line, "equal")) got = v.equal(n[0], n[1], in, in + n[0] * n[1], &got_int);
    else if (named(line, "polyfit")) got = v.polyfit(n[0], in, in + n[0], n[1], out);
    else if (named(line, "polyval_array")) got = v.polyval_array(n[0], in, n[1], in + n[0] + 1, out);
    else if (named(line, "polyval")) got = v.polyval(n[0], in, in[count - 1], out);
    else if (named(line, "round")) got = v.round(in[0], &got_int);
    else if (named(line, "fit")) got = fit_case(n, in, out);
    else return 0;
    if (memcmp(saved, in, sizeof(double) * (size_t)count) != 0) return 0;
    if (got != status) return 0;
    if (status != 0) return 1;
    if (int_result) return got_int == want_int;
    return memcmp(out, expected, sizeof(double) * (size_t)outputs) == 0;
}

/* The number of cases of the file that give their bits, or -1 when the file
   cannot be read; *total is the number of cases. */
static int run_cases(const char* path, int* total, int report) {
    static char line[1 << 17];
    FILE* file = fopen(path, "r");
    int same = 0;
    *total = 0;
    if (file == NULL) return -1;
    while (fgets(line, sizeof line, file) != NULL) {
        if (line[0] == '#' || line[0] == '\n' || line[0] == '\r') continue;
        ++*total;
        if (run_case(line)) ++same;
        else if (report) printf("  differs: %.60s...\n", line);
    }
    fclose(file);
    return same;
}

/* A matrix too large for the process, with its storage refused before the
   caller's small array is read: 3.2 GB on 32 bits (more than the address
   space), 8 TiB on 64 (more than memory). Its byte count fits in size_t. */
static int too_large(void) { return sizeof(void*) == 4 ? 20000 : 1 << 20; }

/* ---- The whole-array functions against their one-value forms ---- */
enum { ORDER = 120, SIDES = 10 };
static double system_[ORDER * ORDER], sides[ORDER * SIDES], many[ORDER * SIDES], one[ORDER * SIDES];
static double column[ORDER], single[ORDER];

/* A reproducible value in [-1, 1). */
static double next_value(unsigned* state) {
    *state = *state * 1103515245u + 12345u;
    return (double)(*state >> 8) / (double)(1u << 23) - 1.0;
}

/* Column by column through velkora_solve, into one; its status. */
static int solve_columns(int n, int k) {
    int i, j, status = VELKORA_OK;
    for (j = 0; j < k && status == VELKORA_OK; ++j) {
        for (i = 0; i < n; ++i) column[i] = sides[i * k + j];
        status = v.solve(n, system_, column, single);
        for (i = 0; i < n; ++i) one[i * k + j] = single[i];
    }
    return status;
}

static void check_solve_many(void) {
    /* Orders of the scalar steps, of the vector steps, and of the panels
       (above 80); one right-hand side, a few, more than a vector holds. */
    static const int orders[] = {1, 5, 40, 120}, counts[] = {1, 3, 10};
    unsigned state = 7;
    int same = 1, o, c, i, status;
    for (o = 0; o < 4; ++o) {
        for (c = 0; c < 3; ++c) {
            const int n = orders[o], k = counts[c];
            for (i = 0; i < n * n; ++i) system_[i] = next_value(&state);
            for (i = 0; i < n * k; ++i) sides[i] = next_value(&state);
            if (k == 3) {
                /* An infinity in one column, a NaN in another, keep their
                   bits too (one kind of NaN a column: where two different
                   NaNs meet, which one an addition returns is the
                   compiler's choice of operand order). */
                sides[0] = 1.0 / 0.0;
                sides[k * (n - 1) + 1] = -(0.0 / 0.0);
            }
            status = v.solve_many(n, system_, k, sides, many);
            same = same && status == VELKORA_OK && solve_columns(n, k) == VELKORA_OK &&
                   memcmp(many, one, sizeof(double) * (size_t)(n * k)) == 0;
            /* x = b: the same bits */
            memcpy(one, sides, sizeof(double) * (size_t)(n * k));
            same = same && v.solve_many(n, system_, k, one, one) == VELKORA_OK &&
                   memcmp(many, one, sizeof(double) * (size_t)(n * k)) == 0;
        }
    }
    check(same, "solve_many: every column the bits of velkora_solve on it alone, into b itself too");
    {
        double singular[9] = {1, 2, 3, 2, 4, 6, 1, 0, 1}, b[6] = {1, 2, 3, 4, 5, 6};
        double x[6] = {-7, -7, -7, -7, -7, -7}, a[4] = {1, 2, 3, 4};
        int untouched;
        status = v.solve_many(3, singular, 2, b, x);
        untouched = x[0] == -7 && x[5] == -7;
        check(status == VELKORA_SINGULAR && untouched && v.solve_many(0, NULL, 3, NULL, NULL) == VELKORA_OK &&
                  v.solve_many(2, a, 0, NULL, NULL) == VELKORA_OK && v.solve_many(3, singular, 0, NULL, NULL) == VELKORA_OK,
              "solve_many: a singular system leaves x untouched; no unknown or no right-hand side is VELKORA_OK");
        check(v.solve_many(2, NULL, 1, b, x) == VELKORA_INVALID_ARGUMENT &&
                  v.solve_many(2, a, 1, NULL, x) == VELKORA_INVALID_ARGUMENT &&
                  v.solve_many(2, a, 1, b, NULL) == VELKORA_INVALID_ARGUMENT &&
                  v.solve_many(-1, a, 1, b, x) == VELKORA_INVALID_ARGUMENT &&
                  v.solve_many(2, a, -1, b, x) == VELKORA_INVALID_ARGUMENT &&
                  (sizeof(void*) != 4 || v.solve_many(2, a, INT_MAX, b, x) == VELKORA_INVALID_ARGUMENT) &&
                  v.solve_many(too_large(), a, 1, b, x) == VELKORA_NO_MEMORY && x[0] == -7 && x[5] == -7,
              "solve_many: null arrays, negative sizes, overflowing byte counts refused, too much memory; nothing written");
    }
}

static void check_round_array(void) {
    /* Halves either side of zero, the last double below a half, the int
       range's edges and beyond, infinities, NaN, signed zero, a denormal. */
    static double x[20];
    int got[20], k, same = 1, r, untouched = -7;
    const double values[20] = {0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                               2147483646.5, 2147483647.0, 2147483648.0, -2147483648.5, -2147483649.0,
                               1e300, -1e300, 0.0, -0.0, 4.9e-324, 2.5000000000000004, 0.0};
    memcpy(x, values, sizeof values);
    x[15] = 1.0 / 0.0;
    x[16] = -1.0 / 0.0;
    x[19] = 0.0 / 0.0;
    same = v.round_array(20, x, got) == VELKORA_OK;
    for (k = 0; k < 20 && same; ++k) same = v.round(x[k], &r) == VELKORA_OK && got[k] == r;
    check(same && v.round_array(0, NULL, NULL) == VELKORA_OK,
          "round_array: every value as velkora_round gives it; none may be null");
    check(v.round_array(1, NULL, got) == VELKORA_INVALID_ARGUMENT && v.round_array(1, x, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.round_array(-1, x, &untouched) == VELKORA_INVALID_ARGUMENT && untouched == -7,
          "round_array: null arrays and a negative count refused");
}

/* Outputs that are inputs, or overlap them in part: the sums, the scaling
   and the transpose write straight into an output apart from their inputs
   or equal to one (element-wise), and through a copy otherwise; every way
   gives the bits of the output of its own, and leaves the inputs that are
   not outputs as they were. */
static void check_outputs_over_inputs(void) {
    typedef int(VELKORA_C_CALL * pair_fn)(int, int, const double*, const double*, double*);
    const pair_fn pairs[2] = {v.add, v.subtract};
    const char* const names[2] = {"add", "subtract"};
    double p[6] = {1.5, -0.0, 3, 1e308, -2, 0.25}, q[6] = {0.5, 0.0, -3, 1e308, 7, -0.125};
    double apart[6], w[6], keep[6], shared[9];
    int k, same;
    p[2] = 1.0 / 0.0;
    q[5] = -(0.0 / 0.0);
    memcpy(keep, q, sizeof q);
    for (k = 0; k < 2; ++k) {
        const pair_fn f = pairs[k];
        same = f(2, 3, p, q, apart) == VELKORA_OK;
        memcpy(w, p, sizeof p);
        same = same && f(2, 3, w, q, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0; /* c = a */
        memcpy(w, q, sizeof q);
        same = same && f(2, 3, p, w, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0; /* c = b */
        memcpy(shared + 1, p, sizeof p); /* c one element below a: a copy first */
        same = same && f(2, 3, shared + 1, q, shared) == VELKORA_OK && memcmp(shared, apart, sizeof apart) == 0;
        memcpy(shared, p, sizeof p); /* c one element above a */
        same = same && f(2, 3, shared, q, shared + 1) == VELKORA_OK && memcmp(shared + 1, apart, sizeof apart) == 0;
        memcpy(shared + 3, q, sizeof q); /* c over half of b */
        same = same && f(2, 3, p, shared + 3, shared) == VELKORA_OK && memcmp(shared, apart, sizeof apart) == 0;
        same = same && f(2, 3, p, p, apart) == VELKORA_OK; /* a = b = c */
        memcpy(w, p, sizeof p);
        same = same && f(2, 3, w, w, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0;
        same = same && memcmp(q, keep, sizeof q) == 0;
        check_in(same, names[k],
                 " into a, into b, into all three, and into arrays overlapping a or b in part: the bits of an array apart");
    }
    same = v.scale(2, 3, p, -0.5, apart) == VELKORA_OK;
    memcpy(w, p, sizeof p);
    same = same && v.scale(2, 3, w, -0.5, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0;
    memcpy(shared + 2, p, sizeof p);
    same = same && v.scale(2, 3, shared + 2, -0.5, shared) == VELKORA_OK && memcmp(shared, apart, sizeof apart) == 0;
    memcpy(shared, p, sizeof p);
    same = same && v.scale(2, 3, shared, -0.5, shared + 3) == VELKORA_OK && memcmp(shared + 3, apart, sizeof apart) == 0;
    check(same, "scale into a, and into arrays overlapping a in part: the bits of an array apart");
    /* A 2 x 3 transpose in place moves every element but the corners. */
    same = v.transpose(2, 3, p, apart) == VELKORA_OK && apart[1] == 1e308 && apart[2] == -0.0 && apart[4] == 1.0 / 0.0;
    memcpy(w, p, sizeof p);
    same = same && v.transpose(2, 3, w, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0;
    memcpy(shared + 1, p, sizeof p);
    same = same && v.transpose(2, 3, shared + 1, shared) == VELKORA_OK && memcmp(shared, apart, sizeof apart) == 0;
    memcpy(shared, p, sizeof p);
    same = same && v.transpose(2, 3, shared, shared + 3) == VELKORA_OK && memcmp(shared + 3, apart, sizeof apart) == 0;
    same = same && v.transpose(3, 2, p, apart) == VELKORA_OK; /* the other shape */
    memcpy(w, p, sizeof p);
    same = same && v.transpose(3, 2, w, w) == VELKORA_OK && memcmp(w, apart, sizeof w) == 0;
    {
        double square[9], t[9];
        memcpy(square, p, sizeof p);
        memcpy(square + 6, q, 3 * sizeof(double));
        same = same && v.transpose(3, 3, square, t) == VELKORA_OK && v.transpose(3, 3, square, square) == VELKORA_OK &&
               memcmp(square, t, sizeof t) == 0;
    }
    check(same, "transpose into a (2 x 3, 3 x 2, 3 x 3), and into arrays overlapping a in part: the bits of an array apart");
}

static void check_failures(void) {
    double a[4] = {1, 2, 3, 4}, b[2] = {5, 6}, x[2] = {-7, -7}, d = -7, singular[4] = {1, 2, 2, 4};
    double y[3] = {1, 2, 3}, c[4] = {-7, -7, -7, -7}, same[3] = {2, 2, 2};
    int r = -7, e = -7;

    check(v.solve(2, a, b, x) == VELKORA_OK && x[0] == -4.0 && x[1] == 4.5, "solve: x = (-4, 4.5)");
    x[0] = x[1] = -7;
    check(v.solve(2, singular, b, x) == VELKORA_SINGULAR && x[0] == -7 && x[1] == -7,
          "a singular system: VELKORA_SINGULAR, x untouched");
    check(v.polyfit(3, same, y, 1, x) == VELKORA_SINGULAR && x[0] == -7 && x[1] == -7,
          "a fit to one abscissa: VELKORA_SINGULAR, the coefficients untouched");
    check(v.det(2, singular, &d) == VELKORA_OK && d == 0.0, "det of a singular matrix: VELKORA_OK and 0");
    d = -7;
    check(v.det(2, NULL, &d) == VELKORA_INVALID_ARGUMENT && v.det(2, a, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.det(-1, a, &d) == VELKORA_INVALID_ARGUMENT && v.rank(-1, 2, a, &r) == VELKORA_INVALID_ARGUMENT &&
              v.rank(2, 2, a, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.solve(2, a, NULL, x) == VELKORA_INVALID_ARGUMENT &&
              v.add(2, -2, a, a, c) == VELKORA_INVALID_ARGUMENT &&
              v.subtract(2, 2, a, NULL, c) == VELKORA_INVALID_ARGUMENT &&
              v.scale(2, 2, a, 2.0, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.multiply(1, 1, 1, a, b, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.multiply(1, -1, 1, a, b, c) == VELKORA_INVALID_ARGUMENT &&
              v.transpose(2, 2, NULL, c) == VELKORA_INVALID_ARGUMENT &&
              v.equal(2, 2, a, a, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.polyfit(3, NULL, y, 1, x) == VELKORA_INVALID_ARGUMENT &&
              v.polyfit(1, a, b, 1, x) == VELKORA_INVALID_ARGUMENT &&
              v.polyfit(3, a, y, -1, x) == VELKORA_INVALID_ARGUMENT &&
              v.polyval(-1, a, 1.0, &d) == VELKORA_INVALID_ARGUMENT &&
              v.polyval(1, NULL, 1.0, &d) == VELKORA_INVALID_ARGUMENT &&
              v.polyval_array(1, a, 2, b, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.polyval_array(1, a, -1, b, c) == VELKORA_INVALID_ARGUMENT &&
              v.round(1.0, NULL) == VELKORA_INVALID_ARGUMENT && d == -7 && r == -7 && x[0] == -7 && c[0] == -7,
          "null arrays, negative sizes and degrees, too few points: VELKORA_INVALID_ARGUMENT, nothing written");
    /* Arrays no caller can have: refused before anything is read. */
    check(v.multiply(INT_MAX, 1, INT_MAX, a, b, c) == VELKORA_INVALID_ARGUMENT &&
              v.transpose(INT_MAX, INT_MAX, a, c) == VELKORA_INVALID_ARGUMENT &&
              v.polyval(INT_MAX, a, 1.0, &d) == VELKORA_INVALID_ARGUMENT &&
              v.polyval_array(INT_MAX, a, 1, b, c) == VELKORA_INVALID_ARGUMENT &&
              (sizeof(void*) != 4 || (v.det(30000, a, &d) == VELKORA_INVALID_ARGUMENT &&
                                      v.polyval_array(1, a, INT_MAX, b, c) == VELKORA_INVALID_ARGUMENT)) &&
              d == -7 && c[0] == -7,
          "sizes whose byte counts overflow size_t, a coefficient count over INT_MAX: refused, nothing written");
    check(v.det(too_large(), a, &d) == VELKORA_NO_MEMORY && d == -7,
          "a matrix larger than the process can get: VELKORA_NO_MEMORY, nothing written");

    c[0] = 1, c[1] = 2, c[2] = 3, c[3] = 4;
    check(v.add(2, 2, c, a, c) == VELKORA_OK && c[0] == 2 && c[3] == 8 && v.transpose(2, 2, c, c) == VELKORA_OK &&
              c[1] == 6 && c[2] == 4 && v.polyval_array(1, a, 2, b, b) == VELKORA_OK && b[0] == 7 && b[1] == 8,
          "an output that is one of the inputs");
    {
        /* The product into one of its factors, and into an array that
           overlaps a factor only in part: the same bits as into an array
           of its own. */
        double p[6] = {1, 2, 3, 4, 5, 6}, q[4] = {1, 2, 3, 4}, apart[4], shared[6];
        int same = v.multiply(2, 2, 2, q, q, apart) == VELKORA_OK && v.multiply(2, 2, 2, q, q, q) == VELKORA_OK &&
                   memcmp(apart, q, sizeof apart) == 0;
        memcpy(shared, p, sizeof p);
        same = same && v.multiply(2, 2, 2, p + 2, p + 2, apart) == VELKORA_OK &&
               v.multiply(2, 2, 2, shared + 2, shared + 2, shared) == VELKORA_OK && memcmp(apart, shared, sizeof apart) == 0;
        check(same, "a product into one of its factors, or into an array overlapping one");
    }
    check(v.equal(0, 0, NULL, NULL, &e) == VELKORA_OK && e == 1 && v.rank(0, 0, NULL, &r) == VELKORA_OK && r == 0 &&
              v.det(0, NULL, &d) == VELKORA_OK && d == 1.0 && v.solve(0, NULL, NULL, NULL) == VELKORA_OK && v.polyval_array(2, a, 0, NULL, NULL) == VELKORA_OK,
          "empty matrices and arrays may be null");
    /* A matrix of no element costs nothing per row: 2^27 rows of none
       would take gigabytes of row tables. */
    e = r = -7;
    check(v.add(1 << 27, 0, NULL, NULL, NULL) == VELKORA_OK && v.subtract(0, 1 << 27, NULL, NULL, NULL) == VELKORA_OK &&
              v.scale(1 << 27, 0, NULL, 2.0, NULL) == VELKORA_OK && v.transpose(1 << 27, 0, NULL, NULL) == VELKORA_OK &&
              v.multiply(1 << 27, 5, 0, NULL, NULL, NULL) == VELKORA_INVALID_ARGUMENT &&
              v.multiply(1 << 27, 0, 0, NULL, NULL, NULL) == VELKORA_OK &&
              v.equal(1 << 27, 0, NULL, NULL, &e) == VELKORA_OK && e == 1 &&
              v.rank(1 << 27, 0, NULL, &r) == VELKORA_OK && r == 0,
          "empty matrices of 2^27 rows: nothing obtained, nothing written");
    check(strcmp(v.message(VELKORA_NO_MEMORY), "There is no memory !!!") == 0 &&
              strcmp(v.message(VELKORA_OK), "success") == 0 && strcmp(v.message(42), "unknown status") == 0 &&
              strcmp(v.message(-1), "unknown status") == 0 &&
              strcmp(v.message(VELKORA_SINGULAR), "singular: a pivot is not greater than 1e-10") == 0 &&
              strncmp(v.message(VELKORA_INVALID_ARGUMENT), "invalid argument", 16) == 0,
          "a static message for every status, unknown ones included");
    check(v.version() == VELKORA_TEST_VERSION, "velkora_version() is the project's version");
}

int main(int argc, char** argv) {
    const char* cases = argc == 2 ? argv[1] : argc == 4 ? argv[3] : NULL;
    int total = 0, same, k;
    double a[4] = {1, 2, 3, 4}, d = -7;
    if (cases == NULL || (argc == 4 && strcmp(argv[1], "--load") != 0)) {
        printf("usage: c_caller [--load MODULE] CASES\n");
        return 2;
    }
    if (argc == 4) {
        if (!load_functions(argv[2])) return 1;
        printf("  the functions of %s, found by name\n", argv[2]);
    } else {
        link_functions();
    }
    same = run_cases(cases, &total, 1);
    printf("  %d of %d cases\n", same, total);
    check(total > 40 && same == total, "every case has the status and bits of the C++ entry points");

    for (k = 0; k < 3; ++k) {
        int given_back;
        fp_state kept;
        write_state(caller_states[k]);
        /* What the processor keeps of it: emulators (valgrind, qemu) drop
           what they do not model. */
        kept = read_state();
        if (kept == STANDARD) {
            write_state(STANDARD);
            printf("  not kept here: %s\n", state_names[k]);
            continue;
        }
        same = run_cases(cases, &total, 0);
        given_back = read_state() == kept;
        given_back = given_back && v.det(too_large(), a, &d) == VELKORA_NO_MEMORY && read_state() == kept;
        write_state(STANDARD);
        check_in(same == total && given_back, state_names[k],
                 ": the same bits, and the state given back, after VELKORA_NO_MEMORY too");
    }
    check_failures();
    check_outputs_over_inputs();
    check_solve_many();
    check_round_array();
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
