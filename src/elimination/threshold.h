// The zero threshold of every elimination in the library.
#ifndef VELKORA_SRC_ELIMINATION_THRESHOLD_H
#define VELKORA_SRC_ELIMINATION_THRESHOLD_H

// The threshold's value as written, so that a text can state it
// (VELKORA_ZERO_THRESHOLD_TEXT, "1e-10") without a second copy.
#define VELKORA_ZERO_THRESHOLD 1e-10
#define VELKORA_TEXT_OF(value) #value
#define VELKORA_TEXT_OF_EXPANDED(value) VELKORA_TEXT_OF(value)
#define VELKORA_ZERO_THRESHOLD_TEXT VELKORA_TEXT_OF_EXPANDED(VELKORA_ZERO_THRESHOLD)

namespace velkora {

// A pivot counts as usable only when its absolute value is strictly greater
// than this. The test is absolute, not scaled to the matrix: it is what makes
// results reproducible between builds, at the price of calling the matrix
// diag(1e-11, 1e-11) singular. A NaN pivot is never usable.
constexpr double kZeroThreshold = VELKORA_ZERO_THRESHOLD;

}  // namespace velkora

#endif  // VELKORA_SRC_ELIMINATION_THRESHOLD_H
