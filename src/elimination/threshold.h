// The zero threshold of every elimination in the library.
#ifndef VELKORA_SRC_ELIMINATION_THRESHOLD_H
#define VELKORA_SRC_ELIMINATION_THRESHOLD_H

namespace velkora {

// A pivot counts as usable only when its absolute value is strictly greater
// than this. The test is absolute, not scaled to the matrix: it is what makes
// results reproducible between builds, at the price of calling the matrix
// diag(1e-11, 1e-11) singular. A NaN pivot is never usable.
constexpr double kZeroThreshold = 1e-10;

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_THRESHOLD_H
