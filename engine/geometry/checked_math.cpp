// Checked maths wrappers: the floating-point environment is held around each call and put back, so
// the wrapper itself never leaves an exception flag raised.
#include "engine/geometry/checked_math.h"

#include <cfenv>
#include <cmath>

// Each wrapper passes its library call as a lambda to guarded, which runs it with cleared
// exception flags, judges the outcome and restores the caller's environment. Failures show only
// here: the flag is set to 1 and not lowered by a later success, so one test can cover a run of
// calls.
int mathErrorFlag = 0;

namespace {

template <typename F>
double guarded(F&& f) {
    std::fenv_t saved;
    // Saves the environment and clears the flags, so the test below sees only what f raised.
    std::feholdexcept(&saved);
    const double r = f();
    // The flags catch log(0) or exp(1000); isfinite also catches a NaN or infinity passed in, as
    // exp of infinity raises no flag. Underflow and inexact results are accepted.
    const bool fault = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0 || !std::isfinite(r);
    // Must follow the test, since it overwrites the flags f raised.
    std::fesetenv(&saved);
    if (fault) {
        mathErrorFlag = 1;
        return 0.0;
    }
    return r;
}

}  // namespace

double checkedSqrt(double x) { return guarded([=] { return std::sqrt(x); }); }
double checkedLog(double x) { return guarded([=] { return std::log(x); }); }
double checkedLog10(double x) { return guarded([=] { return std::log10(x); }); }
double checkedExp(double x) { return guarded([=] { return std::exp(x); }); }
double checkedPow(double base, double exponent) { return guarded([=] { return std::pow(base, exponent); }); }
double checkedSin(double x) { return guarded([=] { return std::sin(x); }); }
double checkedCos(double x) { return guarded([=] { return std::cos(x); }); }
double checkedTan(double x) { return guarded([=] { return std::tan(x); }); }
double checkedAsin(double x) { return guarded([=] { return std::asin(x); }); }
double checkedAcos(double x) { return guarded([=] { return std::acos(x); }); }
double checkedAtan(double x) { return guarded([=] { return std::atan(x); }); }
double checkedAtan2(double y, double x) { return guarded([=] { return std::atan2(y, x); }); }
double checkedSinh(double x) { return guarded([=] { return std::sinh(x); }); }
double checkedCosh(double x) { return guarded([=] { return std::cosh(x); }); }
double checkedTanh(double x) { return guarded([=] { return std::tanh(x); }); }
double checkedFloor(double x) { return guarded([=] { return std::floor(x); }); }
double checkedCeil(double x) { return guarded([=] { return std::ceil(x); }); }
double checkedFabs(double x) { return guarded([=] { return std::fabs(x); }); }
