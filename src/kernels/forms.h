// What each form's translation unit defines, for the choice (choice.cpp),
// which lists the forms for everyone else.
#ifndef VELKORA_SRC_KERNELS_FORMS_H
#define VELKORA_SRC_KERNELS_FORMS_H

#include "kernels/kernels.h"

namespace velkora {
namespace kernels {

// Each form's set; null where its unit was compiled without its instruction
// set (SSE2 and AVX2 off x86).
const Set* PlainForm();
const Set* Sse2Form();
const Set* Avx2Form();

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_FORMS_H
