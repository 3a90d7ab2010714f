// The table of the kernel forms (kernels/forms.def) as C++: each form's
// name, where it is compiled, what it needs to run and its blocking, for the
// form's own body (kernel_body.inc reads its blocking here), the choice
// (choice.cpp) and the tests.
#ifndef VELKORA_SRC_KERNELS_FORM_TABLE_H
#define VELKORA_SRC_KERNELS_FORM_TABLE_H

#include "kernels/blocking.h"
#include "kernels/cpu_features.h"

namespace velkora {
namespace kernels {

// Where a build compiles the form with its flags.
enum class FormWhere { any, x86, x86_64 };

struct FormEntry {
    const char* name;
    FormWhere where;
    CpuNeeds needs;
    Blocking blocking;
};

// The forms by name, in the table's order.
enum class FormId {
#define VELKORA_FORM(name, flags, where, ecx, ebx, xcr0, chunk, rows, vectors, rowBlock, colBlock) \
    name,
#include "kernels/forms.def"
#undef VELKORA_FORM
};

// One table in the whole program (inline): a set's entry points into it.
inline constexpr FormEntry kFormTable[] = {
#define VELKORA_FORM(name, flags, where, ecx, ebx, xcr0, chunk, rows, vectors, rowBlock, colBlock) \
    {#name, FormWhere::where, {ecx, ebx, xcr0}, {chunk, rows, vectors, rowBlock, colBlock}},
#include "kernels/forms.def"
#undef VELKORA_FORM
};

constexpr int kFormCount = static_cast<int>(sizeof(kFormTable) / sizeof(kFormTable[0]));

constexpr const FormEntry& Entry(FormId id) { return kFormTable[static_cast<int>(id)]; }

}  // namespace kernels
}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_FORM_TABLE_H
