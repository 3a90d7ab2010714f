// make_points: writes N "x y" points of a smooth curve with noise to FILE,
// the same points on every machine (integer noise, no library functions).
//
//   make_points N FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_points N FILE\n");
        return 2;
    }
    const long n = std::strtol(argv[1], nullptr, 10);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (n < 1 || out == nullptr) {
        std::fprintf(stderr, "make_points: bad count or cannot write %s\n", argv[2]);
        return 1;
    }
    std::uint32_t state = 12345;
    for (long k = 0; k < n; ++k) {
        const double x = -2.0 + 4.0 * static_cast<double>(k) / static_cast<double>(n);
        // Sum of three uniform draws: a noise that bunches near the curve.
        double noise = 0;
        for (int i = 0; i < 3; ++i) {
            state = state * 1664525u + 1013904223u;
            noise += static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        }
        const double y = 0.5 * x * x * x - 2.0 * x + 1.0 + 0.8 * noise;
        std::fprintf(out, "%.17g %.17g\n", x, y);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
