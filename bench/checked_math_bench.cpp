// Cost per call of the checked maths wrappers against the plain library calls: the guarded forms
// that hold and restore the floating-point environment, and the domain-first forms of the kernel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/geometry/checked_math.h"

namespace {

constexpr int Ring = 256;

// Arguments inside every benchmarked function's domain, varied so that nothing folds.
const std::vector<double>& arguments() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (int i = 0; i < Ring; ++i) v.push_back(0.001 + 0.9 * std::fabs(std::sin(i * 0.37)));
        return v;
    }();
    return values;
}

template <double (*F)(double)>
void unary(benchmark::State& state) {
    const std::vector<double>& in = arguments();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(F(in[i]));
        i = (i + 1) % Ring;
    }
    mathErrorFlag = 0;
}

double plainSqrt(double x) { return std::sqrt(x); }
double plainSin(double x) { return std::sin(x); }
double plainAcos(double x) { return std::acos(x); }
double plainLog(double x) { return std::log(x); }

}  // namespace

BENCHMARK(unary<plainSqrt>)->Name("Sqrt/plain");
BENCHMARK(unary<fastCheckedSqrt>)->Name("Sqrt/domainFirst");
BENCHMARK(unary<checkedSqrt>)->Name("Sqrt/guarded");
BENCHMARK(unary<plainSin>)->Name("Sin/plain");
BENCHMARK(unary<fastCheckedSin>)->Name("Sin/domainFirst");
BENCHMARK(unary<checkedSin>)->Name("Sin/guarded");
BENCHMARK(unary<plainAcos>)->Name("Acos/plain");
BENCHMARK(unary<fastCheckedAcos>)->Name("Acos/domainFirst");
BENCHMARK(unary<checkedAcos>)->Name("Acos/guarded");
BENCHMARK(unary<plainLog>)->Name("Log/plain");
BENCHMARK(unary<checkedLog>)->Name("Log/guarded");
