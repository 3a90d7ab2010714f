// The forms this build compiled, and the choice among them at run time: the
// widest one that the processor runs.
#include "kernels/cpu_features.h"
#include "kernels/forms.h"
#include "kernels/kernels.h"

namespace velkora {
namespace kernels {

namespace {

// Null until the first call to Best has chosen. Threads that race on it each
// choose and store the same form; a guarded local static would do the same,
// but needs a compiler run-time that the Microsoft-ABI build does not link.
const Set* g_best = nullptr;

}  // namespace

Forms Compiled() {
    Forms forms = {{PlainForm(), nullptr, nullptr}, 1};
    if (const Set* sse2 = Sse2Form()) forms.form[forms.count++] = sse2;
    if (const Set* avx2 = Avx2Form()) forms.form[forms.count++] = avx2;
    return forms;
}

bool Runs(const Set& form) { return &form != Avx2Form() || CpuHasAvx2(); }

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
