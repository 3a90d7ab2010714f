// Matrices that share no storage may be used from several threads at once:
// threads each run fits, solves, determinants and products on their own data,
// through CMatrix and through velkora::Matrix, and every result must be the
// bits a single thread computes. Built with
// ThreadSanitizer in the tsan preset.
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Small matrices' blocks may be kept by the thread that gives them back:
// a matrix built on one thread and destroyed on another is fine, and what
// threads keep goes back to the heap when they end.
TEST(Threads, BlocksGivenBackOnAnotherThreadAndWhenThreadsEnd) {
    auto heapInUse = [] {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        return static_cast<long long>(mallinfo2().uordblks);
#else
        return 0LL;
#endif
    };
    const long long before = heapInUse();
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<CMatrix>> built;
        std::thread maker([&built, round] {
            for (int k = 0; k < 40; ++k) {
                const int n = 1 + (k + round) % 16;
                auto m = std::make_unique<CMatrix>(Owned(Random(n, n, 7 * k + round)));
                CMatrix square;
                square = *m * *m;  // the temporaries' blocks come back on this thread
                built.push_back(std::move(m));
            }
        });
        maker.join();
        std::thread destroyer([&built] {
            for (auto& m : built) {
                EXPECT_EQ(Read(*m).size(), static_cast<size_t>(m->m_nRows));
                m.reset();  // blocks obtained on the other thread
            }
        });
        destroyer.join();
    }
    // Both kinds of thread have ended twenty times over: whatever they kept
    // is back with the heap (a little slack for the heap's own bookkeeping).
    EXPECT_LT(heapInUse() - before, 64 * 1024);
}

}  // namespace
