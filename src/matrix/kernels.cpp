// The SSE2 and AVX2 forms of the kernels, and the choice between them. On
// x86 SSE2 is the baseline (every x86-64 processor, and the -msse2 32-bit
// builds); the AVX2 form is compiled for that instruction set alone and run
// only where the processor reports it. Neither uses fused multiply-add.
#include "kernels.h"

#include "cpu_features.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace velkora {
namespace kernels {

#if defined(__SSE2__)

namespace sse2 {
#define VK_V __m128d
#define VK_W 2
#define VK_LOAD(p) _mm_loadu_pd(p)
#define VK_STORE(p, v) _mm_storeu_pd((p), (v))
#define VK_SET1(x) _mm_set1_pd(x)
#define VK_ZERO() _mm_setzero_pd()
#define VK_MUL(a, b) _mm_mul_pd((a), (b))
#define VK_ADD(a, b) _mm_add_pd((a), (b))
#define VK_SUB(a, b) _mm_sub_pd((a), (b))
#include "kernels.inc"
}  // namespace sse2

// Every function of this form is compiled for AVX2 alone (no FMA).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
#define VK_V __m256d
#define VK_W 4
#define VK_LOAD(p) _mm256_loadu_pd(p)
#define VK_STORE(p, v) _mm256_storeu_pd((p), (v))
#define VK_SET1(x) _mm256_set1_pd(x)
#define VK_ZERO() _mm256_setzero_pd()
#define VK_MUL(a, b) _mm256_mul_pd((a), (b))
#define VK_ADD(a, b) _mm256_add_pd((a), (b))
#define VK_SUB(a, b) _mm256_sub_pd((a), (b))
#include "kernels.inc"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const Set& Baseline() {
    static const Set set{sse2::Product, sse2::AccumulateTransposed, sse2::Subtract, sse2::SubtractTwo};
    return set;
}

const Set* Avx2() {
    static const Set set{avx2::Product, avx2::AccumulateTransposed, avx2::Subtract, avx2::SubtractTwo};
    return CpuHasAvx2() ? &set : nullptr;
}

#else  // no SSE2: the plain loops

namespace plain {
static void Product(const double* const* a, const double* const* b, double* const* c, int rows,
                    int inner, int cols) {
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < inner; ++k) sum = sum + a[i][k] * b[k][j];
            c[i][j] = sum;
        }
}
static void AccumulateTransposed(const double* const* a, const double* const* b, double* const* c,
                                 int rows, int inner, int cols) {
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double sum = c[i][j];
            for (int k = 0; k < inner; ++k) sum = sum + a[k][i] * b[k][j];
            c[i][j] = sum;
        }
}
static void Subtract(double* row, const double* pivot, double factor, int from, int to) {
    for (int l = from; l < to; ++l) row[l] = row[l] - factor * pivot[l];
}
static void SubtractTwo(double* row, const double* first, double f1, const double* second,
                        double f2, int from, int to) {
    for (int l = from; l < to; ++l) {
        const double once = row[l] - f1 * first[l];
        row[l] = once - f2 * second[l];
    }
}
}  // namespace plain

const Set& Baseline() {
    static const Set set{plain::Product, plain::AccumulateTransposed, plain::Subtract, plain::SubtractTwo};
    return set;
}

const Set* Avx2() { return nullptr; }

#endif

const Set& Best() {
    const Set* avx2 = Avx2();
    return avx2 != nullptr ? *avx2 : Baseline();
}

}  // namespace kernels
}  // namespace velkora
