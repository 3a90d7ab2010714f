// The solver's record of one unknown. Slot p describes the column that stands
// at position p of the system; the pivot step moves slots whole, with the
// columns.
#ifndef VELKORA_SRC_ELIMINATION_UNKNOWN_SLOT_H
#define VELKORA_SRC_ELIMINATION_UNKNOWN_SLOT_H

namespace velkora {

struct UnknownSlot {
    int index;     // the unknown, in the caller's order of columns
    double value;  // its value, written by back substitution
};

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_UNKNOWN_SLOT_H
