// The choice of a form at run time: the widest one that was compiled and
// that the processor runs.
#include "kernels/cpu_features.h"
#include "kernels/kernels.h"

namespace velkora {
namespace kernels {

const Set& Plain() { return *PlainForm(); }

const Set* Sse2() { return Sse2Form(); }

const Set* Avx2() { return CpuHasAvx2() ? Avx2Form() : nullptr; }

const Set& Best() {
    if (const Set* avx2 = Avx2()) return *avx2;
    if (const Set* sse2 = Sse2()) return *sse2;
    return Plain();
}

}  // namespace kernels
}  // namespace velkora
