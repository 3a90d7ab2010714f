// The row of a matrix with no columns. It holds no doubles, so it needs no
// block of its own: every such row points at one static marker, which keeps
// the row table free of nulls and which the release of storage skips. A
// 10^7 x 0 matrix then costs its row table alone.
#ifndef VELKORA_SRC_CORE_EMPTY_ROW_H
#define VELKORA_SRC_CORE_EMPTY_ROW_H

namespace velkora {

// Never read or written: a row of no columns has no valid index.
inline double* EmptyRow() noexcept {
    static double marker;
    return &marker;
}

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_EMPTY_ROW_H
