// The bytes of a fuzz input read as the values the fuzz targets need: small
// counts, orders, and doubles drawn from the hard cases (signed zeros, the
// 1e-10 threshold and its neighbours, subnormals, huge values, infinities,
// NaN), small integers, or raw bits; many values from a seed. Reading past
// the end gives zeros. The seed corpora are read this way: a change here
// changes what every stored input means.
#ifndef VELKORA_FUZZ_FUZZ_INPUT_H
#define VELKORA_FUZZ_FUZZ_INPUT_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int Dimension() { return Byte() % 13; }
    // The order of a system, or a dimension of a product: mostly small, now
    // and then past the elimination's first panels of steps and the sizes
    // that pack (up to 80).
    int Order() {
        const std::uint8_t b = Byte();
        return b < 224 ? b % 13 : 13 + Byte() % 68;
    }
    double Value() {
        static const double kHardValues[] = {
            0.0, -0.0, 1e-10, std::nextafter(1e-10, 0.0), std::nextafter(1e-10, 1.0), -1e-10,
            std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
            1e300, -1e300, std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
            0.5, 2.5, -1.5};
        const std::uint8_t b = Byte();
        if (b < 16) return kHardValues[b];
        if (b < 200) return static_cast<double>(b) - 108.0;
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) bits = bits << 8 | Byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Many values from a seed of eight bytes of the input: small integers
    // and halves (which tie often), and now and then a value read from the
    // input.
    class Seeded {
    public:
        explicit Seeded(FuzzInput& in) : in_(in) {
            for (int k = 0; k < 8; ++k) state_ = state_ << 8 ^ in.Byte();
        }
        double Next() {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            return (state_ >> 58) == 0 ? in_.Value()
                                       : static_cast<double>(static_cast<int>(state_ % 33) - 16) * 0.5;
        }

    private:
        FuzzInput& in_;
        std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
    };

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

#endif  // VELKORA_FUZZ_FUZZ_INPUT_H
