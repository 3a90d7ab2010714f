// The middle and the half-width of an interval [low, high] of doubles, each
// from the halves of its ends: they stay finite for ends anywhere in the
// range of doubles (-1e308 and 1e308), where low + high and high - low
// overflow. The raw fit's advice tells abscissas about [-1, 1] by them, the
// plot takes its axes from them.
#ifndef VELKORA_EXAMPLES_FIT_INTERVAL_H
#define VELKORA_EXAMPLES_FIT_INTERVAL_H

inline double Middle(double low, double high) { return low / 2 + high / 2; }

inline double HalfWidth(double low, double high) { return high / 2 - low / 2; }

#endif  // VELKORA_EXAMPLES_FIT_INTERVAL_H
