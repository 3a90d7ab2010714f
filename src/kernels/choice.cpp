// The forms this build compiled, and the choice among them at run time: the
// last one in the table (kernels/forms.def) that the processor runs.
#include "kernels/cpu_features.h"
#include "kernels/forms.h"
#include "kernels/kernels.h"

namespace velkora {
namespace kernels {

namespace {

// Each form's set, in the table's order.
const Set* (*const kFormSets[])() = {
#define VELKORA_FORM(name, flags, where, ecx, ebx, xcr0, chunk, rows, vectors, rowBlock, colBlock) \
    FormSet<FormId::name>,
#include "kernels/forms.def"
#undef VELKORA_FORM
};

// Null until the first call to Best has chosen. Threads that race on it each
// choose and store the same form; a guarded local static would do the same,
// but needs a compiler run-time that the Microsoft-ABI build does not link.
const Set* g_best = nullptr;

}  // namespace

Forms Compiled() {
    Forms forms = {{}, 0};
    for (int i = 0; i < kFormCount; ++i) {
        if (const Set* form = kFormSets[i]()) forms.form[forms.count++] = form;
    }
    return forms;
}

bool Runs(const Set& form) { return CpuMeets(form.entry->needs); }

const Set& Best() {
    const Set* best = __atomic_load_n(&g_best, __ATOMIC_RELAXED);
    if (best == nullptr) {
        const Forms forms = Compiled();
        int widest = forms.count - 1;
        while (!Runs(*forms.form[widest])) --widest;
        best = forms.form[widest];
        __atomic_store_n(&g_best, best, __ATOMIC_RELAXED);
    }
    return *best;
}

}  // namespace kernels
}  // namespace velkora
