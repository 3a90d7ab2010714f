// The AVX2 form: four doubles per vector. This file alone is compiled with
// -mavx2 (never with FMA, so no multiply and add can fuse), and the form runs
// only where the processor reports AVX2. Nothing here is inline code shared
// with other files, so no AVX2 instruction can leak into them.
#include "kernels/forms.h"
#include "kernels/kernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace velkora {
namespace kernels {
namespace avx2 {
#define VK_FORM avx2
#include "kernels/vectors_avx2.inc"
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
