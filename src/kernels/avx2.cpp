// The AVX2 form: four doubles per vector. This file alone is compiled with
// -mavx2 (never with FMA, so no multiply and add can fuse), and the form runs
// only where the processor reports AVX2. Nothing here is inline code shared
// with other files, so no AVX2 instruction can leak into them.
#include "kernels/forms.h"
#include "kernels/kernels.h"
#include "kernels/rounding.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace velkora {
namespace kernels {
namespace avx2 {
#define VK_FORM avx2
#include "kernels/vectors_avx2.inc"
// out[0..3] = the rounding of x[0..3], as the SSE2 form's, four at a time.
static inline bool RoundVector(const double* x, int* out) {
    const __m256d v = _mm256_loadu_pd(x), sign = _mm256_set1_pd(-0.0);
    const __m256d magnitude = _mm256_andnot_pd(sign, v);
    if (_mm256_movemask_pd(_mm256_cmp_pd(magnitude, _mm256_set1_pd(kRoundedExactly), _CMP_LT_OQ)) != 0xf) {
        return false;
    }
    const __m256d t = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
    const __m256d away =
        _mm256_cmp_pd(_mm256_sub_pd(magnitude, _mm256_andnot_pd(sign, t)), _mm256_set1_pd(0.5), _CMP_GT_OQ);
    const __m256d positive = _mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_GT_OQ);
    const __m256d step = _mm256_blendv_pd(_mm256_set1_pd(-1.0), _mm256_set1_pd(1.0), positive);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(_mm256_add_pd(t, _mm256_and_pd(away, step))));
    return true;
}
#include "kernels/kernel_body.inc"
}  // namespace avx2

template <>
const Set* FormSet<FormId::avx2>() { return &avx2::kSet; }

}  // namespace kernels
}  // namespace velkora

#else

template <>
const velkora::kernels::Set* velkora::kernels::FormSet<velkora::kernels::FormId::avx2>() {
    return nullptr;
}

#endif
