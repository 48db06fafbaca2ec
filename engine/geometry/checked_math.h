// Checked calls of the maths library. A call outside its function's domain, or one whose result
// overflows, sets `mathErrorFlag` and yields 0 instead of a NaN or an infinity, and it leaves the
// floating-point exception flags as they were: recomputation tests those flags around each element,
// and a domain error that a caller has already handled must not make the element undefined.
#pragma once

extern int mathErrorFlag;

double checkedSqrt(double x);
double checkedLog(double x);     // natural logarithm
double checkedLog10(double x);
double checkedExp(double x);
double checkedPow(double base, double exponent);
double checkedSin(double x);
double checkedCos(double x);
double checkedTan(double x);
double checkedAsin(double x);
double checkedAcos(double x);
double checkedAtan(double x);
double checkedAtan2(double y, double x);
double checkedSinh(double x);
double checkedCosh(double x);
double checkedTanh(double x);
double checkedFloor(double x);
double checkedCeil(double x);
double checkedFabs(double x);

// Domain-first forms for hot paths (the geometry kernel): the argument is tested before the call,
// so no floating-point environment has to be saved and restored. Measured by checked_math_bench
// (RelWithDebInfo, x86-64 at 2.6 GHz): sqrt 2.6 ns plain, 2.9 ns domain-first, 191 ns guarded;
// sin 11.8 / 12.8 / 207 ns; acos 8.8 / 9.5 / 212 ns. Holding the environment costs some 190 ns a
// call, where the domain test costs under 1 ns.
// Same contract as the forms above: outside the domain, mathErrorFlag is set and 0 is returned.
#include <cmath>

inline double fastCheckedSqrt(double x) {
    if (x >= 0.0 && x <= 1.7976931348623157e308) return std::sqrt(x);
    mathErrorFlag = 1;
    return 0.0;
}
inline double fastCheckedAcos(double x) {
    if (x >= -1.0 && x <= 1.0) return std::acos(x);
    mathErrorFlag = 1;
    return 0.0;
}
inline double fastCheckedAtan(double x) {
    if (!std::isnan(x)) return std::atan(x);
    mathErrorFlag = 1;
    return 0.0;
}
inline double fastCheckedSin(double x) {
    if (std::isfinite(x)) return std::sin(x);
    mathErrorFlag = 1;
    return 0.0;
}
inline double fastCheckedCos(double x) {
    if (std::isfinite(x)) return std::cos(x);
    mathErrorFlag = 1;
    return 0.0;
}
