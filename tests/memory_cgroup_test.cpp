// A caller in a memory cgroup of 256 MiB, as a container limited by docker
// run --memory or a Kubernetes limit runs it: a call that cannot fit beside
// what the caller already holds is the allocation failure, with the process
// alive, where the kernel would otherwise end it; one that fits is
// computed. Each call runs in a child process moved into a group this test
// makes (as root: under the process's own group of the v1 memory
// controller, or under the root of the unified hierarchy when it hands
// memory to its children), in an unlimited group below the limited one, and
// removes afterwards; a child that the kernel ends fails its case. Without a group to make the test is skipped, and
// says why.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Velkora.h"
#include "velkora_c.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kLimit = 256 * kMiB;

// Orders of square inputs: the caller's matrix and the library's copy of
// it, 162 MB each, cannot both fit; 72 MB each can, and each copy is above
// the size the library checks.
constexpr int kTooLarge = 4500;
constexpr int kFitting = 3000;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// A memory cgroup of kLimit, made for the test and removed with it.
class MemoryGroup {
public:
    MemoryGroup() {
        if (geteuid() != 0) {
            why_ = "not root: no memory cgroup can be made";
            return;
        }
        // The process's group in each hierarchy, then their mounts.
        std::string v1Path;
        bool inV1 = false, inV2 = false;
        for (const std::string& line : Split(Read("/proc/self/cgroup"), '\n')) {
            const std::vector<std::string> f = Split(line, ':');
            if (f.size() < 3) continue;
            if (f[0] == "0" && f[1].empty()) inV2 = true;
            for (const std::string& c : Split(f[1], ',')) {
                if (c == "memory") {
                    inV1 = true;
                    v1Path = f[2];
                }
            }
        }
        std::string v1Mount, v1Root, v2Mount;
        for (const std::string& line : Split(Read("/proc/self/mountinfo"), '\n')) {
            std::vector<std::string> f = Split(line, ' ');
            std::size_t dash = 6;
            while (dash < f.size() && f[dash] != "-") ++dash;
            if (dash + 3 >= f.size()) continue;
            const std::string& type = f[dash + 1];
            bool memory = false;
            for (const std::string& o : Split(f[dash + 3], ',')) memory = memory || o == "memory";
            if (type == "cgroup" && memory && v1Mount.empty()) {
                v1Root = f[3];
                v1Mount = f[4];
            } else if (type == "cgroup2" && v2Mount.empty()) {
                v2Mount = f[4];
            }
        }
        const std::string name = "/velkora_test_" + std::to_string(getpid());
        if (inV1 && !v1Mount.empty()) {
            std::string below = v1Path;
            if (v1Root != "/" && below.compare(0, v1Root.size(), v1Root) == 0) below = below.substr(v1Root.size());
            if (below == "/") below.clear();
            Make(v1Mount + below + name, "memory.limit_in_bytes", "memory.swappiness");
        } else if (inV2 && !v2Mount.empty()) {
            // The root of the unified hierarchy is the one group whose
            // processes may sit beside children that it gives memory.
            bool hands = false;
            for (const std::string& c : Split(Read(v2Mount + "/cgroup.subtree_control"), ' ')) {
                hands = hands || c == "memory" || c == "memory\n";
            }
            if (hands) {
                Make(v2Mount + name, "memory.max", "memory.swap.max");
            } else {
                why_ = "the unified hierarchy at " + v2Mount + " gives its children no memory controller";
            }
        } else {
            why_ = "no memory cgroup hierarchy is mounted";
        }
    }
    ~MemoryGroup() {
        if (!made_) return;
        if (inner_ != dir_) Remove(inner_);
        Remove(dir_);
    }
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;

    bool made() const { return made_; }
    const std::string& why() const { return why_; }

    // Moves the calling process into the group (in the child).
    bool Enter() const { return Write(inner_ + "/cgroup.procs", std::to_string(getpid())); }

private:
    // The limited group, and in it an unlimited one that the callers enter,
    // as a container's processes sit below the group that holds its limit
    // (a Kubernetes pod's): the limit must be found above the caller's own
    // group. Neither may make up for the limit by swapping (swapFile).
    void Make(const std::string& dir, const char* limitFile, const char* swapFile) {
        if (mkdir(dir.c_str(), 0755) != 0) {
            why_ = "cannot make " + dir + ": " + std::strerror(errno);
            return;
        }
        dir_ = inner_ = dir;
        made_ = true;
        if (!Write(dir + "/" + limitFile, std::to_string(kLimit))) {
            why_ = "cannot limit " + dir;
            made_ = false;
            rmdir(dir.c_str());
            return;
        }
        const bool unified = std::strcmp(limitFile, "memory.max") == 0;
        Write(dir + "/" + swapFile, "0");
        if (unified) Write(dir + "/cgroup.subtree_control", "+memory");
        const std::string inner = dir + "/caller";
        if (mkdir(inner.c_str(), 0755) == 0) {
            inner_ = inner;
            Write(inner + "/" + swapFile, "0");
        }
    }

    static void Remove(const std::string& dir) {
        for (int attempt = 0; attempt < 50 && rmdir(dir.c_str()) != 0 && errno == EBUSY; ++attempt) {
            usleep(20000);
        }
    }

    bool made_ = false;
    std::string dir_, inner_, why_;
};

// What a call did: computed what it should, refused with the allocation
// failure, or answered wrongly.
enum Outcome : char { kComputed = 'C', kRefused = 'R', kWrong = 'W', kNotEntered = 'E' };

// Runs call in a child process inside the group; its outcome, or the
// signal that ended it.
struct Ran {
    char outcome = 0;
    int signal = 0;
};

Ran InGroup(const MemoryGroup& group, const std::function<Outcome()>& call) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return Ran{};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        char outcome = group.Enter() ? call() : kNotEntered;
        if (write(pipeEnds[1], &outcome, 1) != 1) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    Ran ran;
    if (read(pipeEnds[0], &ran.outcome, 1) != 1) ran.outcome = 0;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ran.signal = WTERMSIG(status);
    return ran;
}

// A caller's square matrix of order n, every element written (so that its
// pages are the caller's), zero: every elimination gives up at its first
// step, so the fitting orders are quick, their copies still made in full.
void Fill(CMatrix& m) {
    for (int i = 0; i < m.m_nRows; ++i) {
        for (int j = 0; j < m.m_nCols; ++j) m.m_pData[i][j] = 0.0;
    }
}

std::vector<double> Zeros(std::size_t count) { return std::vector<double>(count, 0.0); }

// The C++ entry points: the allocation failure is the thrown char*.
Outcome Cxx(const std::function<bool()>& call) {
    try {
        return call() ? kComputed : kWrong;
    } catch (char*) {
        return kRefused;
    }
}

// The C functions: VELKORA_NO_MEMORY.
Outcome C(int status, int computed) {
    if (status == VELKORA_NO_MEMORY) return kRefused;
    return status == computed ? kComputed : kWrong;
}

struct Case {
    std::string label;
    Outcome expected;
    std::function<Outcome()> call;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int n : {kTooLarge, kFitting}) {
        const Outcome expected = n == kTooLarge ? kRefused : kComputed;
        const std::string order = std::to_string(n);
        cases.push_back({"Det, " + order, expected, [n] {
                             CMatrix m(n, n, true);
                             Fill(m);
                             return Cxx([&] { return m.Det() == 0.0; });
                         }});
        cases.push_back({"Rang, " + order, expected, [n] {
                             CMatrix m(n, n, true);
                             Fill(m);
                             return Cxx([&] { return m.Rang() == 0; });
                         }});
        cases.push_back({"velkora_det, " + order, expected, [n] {
                             std::vector<double> a = Zeros(static_cast<std::size_t>(n) * n);
                             double det = 1.0;
                             const int status = velkora_det(n, a.data(), &det);
                             return C(status == VELKORA_OK && det != 0.0 ? -1 : status, VELKORA_OK);
                         }});
        cases.push_back({"velkora_rank, " + order, expected, [n] {
                             std::vector<double> a = Zeros(static_cast<std::size_t>(n) * n);
                             int rank = -1;
                             const int status = velkora_rank(n, n, a.data(), &rank);
                             return C(status == VELKORA_OK && rank != 0 ? -1 : status, VELKORA_OK);
                         }});
        // The solver works on a copy of the caller's system; the zero
        // system is singular at its first step.
        cases.push_back({"velkora_solve, " + order, expected, [n] {
                             std::vector<double> a = Zeros(static_cast<std::size_t>(n) * n);
                             std::vector<double> b = Zeros(static_cast<std::size_t>(n)), x = b;
                             return C(velkora_solve(n, a.data(), b.data(), x.data()), VELKORA_SINGULAR);
                         }});
    }
    // Gauss works in the caller's matrix and holds only its slots, which no
    // system that fits makes large: computed.
    cases.push_back({"Gauss, 3000", kComputed, [] {
                         CMatrix m(kFitting, kFitting, true), rhs(1, kFitting, true);
                         Fill(m);
                         for (int i = 0; i < kFitting; ++i) rhs.m_pData[i][0] = 1.0;
                         std::vector<double> x(kFitting);
                         return Cxx([&] { return m.Gauss(rhs, x.data()) == nullptr; });
                     }});
    // The product's result, 4096 x 4096 (128 MiB), beside its factors of
    // 96 MiB each, cannot fit; beside two vectors it is computed.
    cases.push_back({"product, 4096 x 3072 by 3072 x 4096", kRefused, [] {
                         CMatrix a(3072, 4096, true), b(4096, 3072, true);
                         Fill(a);
                         Fill(b);
                         return Cxx([&] {
                             CMatrix c;
                             c = a * b;
                             return true;
                         });
                     }});
    cases.push_back({"product, 4096 x 1 by 1 x 4096", kComputed, [] {
                         CMatrix a(1, 4096, true), b(4096, 1, true);
                         for (int i = 0; i < 4096; ++i) a.m_pData[i][0] = i;
                         for (int j = 0; j < 4096; ++j) b.m_pData[0][j] = 2.0;
                         return Cxx([&] {
                             CMatrix c;
                             c = a * b;
                             return c.m_pData[4095][17] == 2.0 * 4095;
                         });
                     }});
    // Into an output that is its first factor, velkora_multiply takes
    // operator*'s own result first: 128 MiB beside the caller's 160 MiB.
    cases.push_back({"velkora_multiply, 8192 x 2048 by 2048 x 2048 into its first factor", kRefused, [] {
                         std::vector<double> a = Zeros(std::size_t{8192} * 2048);
                         std::vector<double> b = Zeros(std::size_t{2048} * 2048);
                         return C(velkora_multiply(8192, 2048, 2048, a.data(), b.data(), a.data()), VELKORA_OK);
                     }});
    cases.push_back({"velkora_multiply, 4096 x 1 by 1 x 4096", kComputed, [] {
                         std::vector<double> a(4096, 3.0), b(4096, 0.5), c = Zeros(std::size_t{4096} * 4096);
                         const int status = velkora_multiply(4096, 1, 4096, a.data(), b.data(), c.data());
                         return C(status == VELKORA_OK && c[4096 * 4095 + 1] != 1.5 ? -1 : status, VELKORA_OK);
                     }});
    // The fit's working block takes the normal matrix: 288 MB at degree
    // 6000, 72 MB at 3000 (one point: singular at the second step, quick).
    cases.push_back({"Mnkm, degree 6000", kRefused, [] {
                         double y = 1.0, x = 1.0;
                         double* points[2] = {&y, &x};
                         std::vector<double> coef(6001);
                         return Cxx([&] { return Mnkm(1, 6000, points, coef.data()) == nullptr; });
                     }});
    cases.push_back({"Mnkm, degree 3000", kComputed, [] {
                         double y = 1.0, x = 1.0;
                         double* points[2] = {&y, &x};
                         std::vector<double> coef(3001);
                         return Cxx([&] { return Mnkm(1, 3000, points, coef.data()) == nullptr; });
                     }});
    cases.push_back({"velkora_polyfit, degree 6000", kRefused, [] {
                         std::vector<double> x(6001), y(6001, 1.0), coef(6001);
                         for (std::size_t k = 0; k < x.size(); ++k) x[k] = static_cast<double>(k);
                         return C(velkora_polyfit(6001, x.data(), y.data(), 6000, coef.data()), VELKORA_OK);
                     }});
    cases.push_back({"velkora_polyfit, degree 2", kComputed, [] {
                         std::vector<double> x(1000), y(1000), coef(3);
                         for (int k = 0; k < 1000; ++k) {
                             x[k] = k;
                             y[k] = 2.0 * k * k + 1.0;
                         }
                         const int status = velkora_polyfit(1000, x.data(), y.data(), 2, coef.data());
                         const bool near = std::abs(coef[0] - 2.0) < 1e-6 && std::abs(coef[2] - 1.0) < 1e-3;
                         return C(status == VELKORA_OK && !near ? -1 : status, VELKORA_OK);
                     }});
    return cases;
}

TEST(MemoryCgroup, ACallThatCannotFitIsRefusedWithTheProcessAliveOneThatCanIsComputed) {
    MemoryGroup group;
    if (!group.made()) GTEST_SKIP() << "no memory cgroup test here: " << group.why();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        const Ran ran = InGroup(group, c.call);
        if (ran.outcome == kNotEntered) GTEST_SKIP() << "no memory cgroup test here: a process cannot enter it";
        EXPECT_EQ(ran.signal, 0) << "ended by signal " << ran.signal
                                 << (ran.signal == SIGKILL ? " (the cgroup's out-of-memory kill)" : "");
        EXPECT_EQ(ran.outcome, c.expected) << "C: computed, R: refused, W: a wrong answer";
    }
}

}  // namespace
