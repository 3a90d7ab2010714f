// The entry points of the forward elimination, and which of its two forms
// takes a system: step by step up to kStepwiseSystemOrder (a working copy:
// kStepwiseCopyOrder), blocked into panels above.
#include "elimination/elimination.h"

namespace velkora {

namespace {

bool Eliminate(double** t, int n, double* const* b, UnknownSlot* slots, int& odd, Leaves leaves,
               const RightHandColumns* many = nullptr) {
    odd = 0;
    if (n < 2) return true;  // no step
    if (!InPanels(n, leaves)) return EliminateStepwise(t, n, b, slots, odd, leaves, many);
    return EliminateInPanels(t, n, b, slots, odd, leaves, many);
}

}  // namespace

bool EliminateSystem(double** t, int n, double* const* b, UnknownSlot* slots, int& odd) {
    return Eliminate(t, n, b, slots, odd, Leaves::kSystem);
}

bool EliminateSystem(double** t, int n, const RightHandColumns& rhs, UnknownSlot* slots, int& odd) {
    return Eliminate(t, n, nullptr, slots, odd, Leaves::kSystem, &rhs);
}

bool EliminateWorkingCopy(double** t, int n, int& odd) {
    return Eliminate(t, n, nullptr, nullptr, odd, Leaves::kDiagonal);
}

}  // namespace velkora
