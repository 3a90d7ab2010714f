// The least-squares fit and Horner evaluation: Velkora against GSL. The
// accurate fit (velkora_fit, from the C module) in its two modes on the same
// points as the plain fit (Mnkm); bench/ratios.py sets both against the same
// peers' times (GSL here, numpy.polyfit in a process of its own).
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit.h>
#include <gsl/gsl_poly.h>
#include <gsl/gsl_vector.h>

#include "sizes.h"
#include "velkora_c.h"
#include "workloads.h"

namespace {

void FitVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    bench::Points p = bench::FitPoints(n);
    std::vector<double> c(m + 1);
    double* points[2] = {p.y.data(), p.x.data()};
    for (auto _ : state) benchmark::DoNotOptimize(Mnkm(n, m, points, c.data()));
}

// The accurate fit as numpy.polyfit(x, y, degree) is called: no weights, the
// coefficients in powers of x alone. The points and the coefficients' array
// are made before the timed loop; velkora_fit itself takes a working block
// of a size set by the degree, not by the points. A first call, untimed,
// checks the status and counts the steps of refinement the mode kept.
void AccurateFitVelkora(benchmark::State& state, int mode) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    bench::Points p = bench::FitPoints(n);
    std::vector<double> c(m + 1);
    velkora_fit_summary summary{};
    if (velkora_fit(n, p.x.data(), p.y.data(), nullptr, m, mode, c.data(), nullptr, nullptr, &summary) !=
        VELKORA_OK) {
        state.SkipWithError("velkora_fit failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            velkora_fit(n, p.x.data(), p.y.data(), nullptr, m, mode, c.data(), nullptr, nullptr, nullptr));
    state.counters["refinements"] = summary.refinements;
}

// GSL from the same points: the table of powers, then its least-squares
// solver, both timed.
void FitGsl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
    bench::Points p = bench::FitPoints(n);
    gsl_vector_const_view y = gsl_vector_const_view_array(p.y.data(), n);
    for (auto _ : state) {
        gsl_matrix* x = gsl_matrix_alloc(n, m + 1);
        gsl_vector* c = gsl_vector_alloc(m + 1);
        gsl_matrix* cov = gsl_matrix_alloc(m + 1, m + 1);
        gsl_multifit_linear_workspace* work = gsl_multifit_linear_alloc(n, m + 1);
        for (int k = 0; k < n; ++k) {
            double power = 1.0;
            for (int j = m; j >= 0; --j) {
                gsl_matrix_set(x, k, j, power);
                power *= p.x[k];
            }
        }
        double chisq;
        gsl_multifit_linear(x, &y.vector, c, cov, &chisq, work);
        benchmark::DoNotOptimize(gsl_vector_get(c, 0));
        gsl_multifit_linear_free(work);
        gsl_matrix_free(cov);
        gsl_vector_free(c);
        gsl_matrix_free(x);
    }
}

void HornerVelkora(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::Points p = bench::FitPoints(n);
    std::vector<double> c = bench::Values(1, 11, 21);
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += Gorner(c.data(), p.x[k], 10);
        benchmark::DoNotOptimize(sum);
    }
}

void HornerGsl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::Points p = bench::FitPoints(n);
    std::vector<double> c = bench::Values(1, 11, 21);
    std::vector<double> ascending(c.rbegin(), c.rend());  // GSL wants the constant first
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += gsl_poly_eval(ascending.data(), 11, p.x[k]);
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(FitVelkora)->Name("fit/velkora")->Apply(bench::FitSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AccurateFitVelkora, centred, VELKORA_FIT_CENTRED)
    ->Name("fit_centred/velkora")->Apply(bench::FitSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AccurateFitVelkora, precise, VELKORA_FIT_PRECISE)
    ->Name("fit_precise/velkora")->Apply(bench::FitSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(FitGsl)->Name("fit/gsl")->Apply(bench::GslFitSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(HornerVelkora)->Name("horner/velkora")->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HornerGsl)->Name("horner/gsl")->Arg(1000000)->Unit(benchmark::kMicrosecond);
