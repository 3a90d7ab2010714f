// Matrices that share no storage may be used from several threads at once:
// threads each run fits, solves, determinants and products on their own data,
// through CMatrix and through velkora::Matrix, and every result must be the
// bits a single thread computes. Built with
// ThreadSanitizer in the tsan preset.
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "matrices.h"
#include "velkora/matrix.hpp"

namespace {

using testmat::Bits;
using testmat::Owned;
using testmat::Random;
using testmat::Read;

// One thread's work: its results as bit patterns.
std::vector<std::uint64_t> Work(unsigned seed) {
    std::vector<std::uint64_t> bits;
    for (int round = 0; round < 20; ++round) {
        const int n = 3 + (seed + round) % 9;
        CMatrix a = Owned(Random(n, n, seed * 100 + round));
        CMatrix b = Owned(Random(n, 1, seed * 100 + round + 50));
        CMatrix product;
        product = a * a;
        std::vector<std::uint64_t> p = Bits(Read(product));
        bits.insert(bits.end(), p.begin(), p.end());
        bits.push_back(Bits(a.Det()));
        bits.push_back(static_cast<std::uint64_t>(a.Rang()));

        std::vector<double> x(n);
        bits.push_back(a.Gauss(b, x.data()) != nullptr);
        std::vector<std::uint64_t> xb = Bits(x);
        bits.insert(bits.end(), xb.begin(), xb.end());

        std::vector<double> abscissas(30), ordinates(30), c(4);
        for (int k = 0; k < 30; ++k) {
            abscissas[k] = 0.1 * k - 1.0;
            ordinates[k] = std::cos(abscissas[k] * (1 + seed % 5)) + round;
        }
        double* points[2] = {ordinates.data(), abscissas.data()};
        bits.push_back(Mnkm(30, 3, points, c.data()) != nullptr);
        std::vector<std::uint64_t> cb = Bits(c);
        bits.insert(bits.end(), cb.begin(), cb.end());
        bits.push_back(Bits(Gorner(c.data(), 0.3, 3)));

        // a itself now holds the eliminated system: the layer starts afresh.
        const testmat::Rows values = Random(n, n, seed * 100 + round);
        velkora::Matrix m(n, n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) m(i, j) = values[i][j];
        }
        const velkora::Matrix chain = (m * m - m).transpose() * 0.5;
        bits.push_back(Bits(velkora::det(chain)));
        const auto solution = velkora::solve(chain, std::vector<double>(n, 1.0));
        if (solution) {
            std::vector<std::uint64_t> sb = Bits(*solution);
            bits.insert(bits.end(), sb.begin(), sb.end());
        }
        const auto fit = velkora::polyfit(abscissas, ordinates, 2);
        if (fit) bits.push_back(Bits((*fit)(0.3)));
    }
    return bits;
}

TEST(Threads, IndependentMatricesGiveTheSingleThreadedBits) {
    const unsigned kThreads = 8;
    std::vector<std::vector<std::uint64_t>> alone(kThreads), together(kThreads);
    for (unsigned t = 0; t < kThreads; ++t) alone[t] = Work(t);

    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &together] { together[t] = Work(t); });
    }
    for (std::thread& thread : threads) thread.join();
    for (unsigned t = 0; t < kThreads; ++t) {
        EXPECT_EQ(together[t], alone[t]) << "thread " << t;
    }
}

}  // namespace
