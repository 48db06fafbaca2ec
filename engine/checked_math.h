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
