// What each form's translation unit defines, for the choice (choice.cpp),
// which lists the forms for everyone else; and what the body of a form
// (kernel_body.inc) needs included before it.
#ifndef VELKORA_SRC_KERNELS_FORMS_H
#define VELKORA_SRC_KERNELS_FORMS_H

#include <cstddef>
#include <cstdint>

#include "kernels/form_table.h"
#include "kernels/kernels.h"

namespace velkora {
namespace kernels {

// Each form's set, defined by the form's file, src/kernels/NAME.cpp; null
// where that file was compiled without its instruction set (every vector
// form off x86, and those the build leaves out).
template <FormId>
const Set* FormSet();

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_FORMS_H
