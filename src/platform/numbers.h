#pragma once
// Number conversions that the program's file formats rely on, as the Windows
// C runtime does them in the C locale.
#include <QByteArray>

// atoi: leading blanks, an optional sign, decimal digits; anything else ends
// the number, no digits give 0. Values beyond int are clamped to INT_MIN/INT_MAX.
int RtAtoi(const QByteArray& text);

// atof: leading blanks, an optional sign, digits with an optional point and
// exponent. Text that is not a number gives 0.
double RtAtof(const QByteArray& text);

// _gcvt with the given number of significant digits: plain notation for
// 0.1 <= |v| < 10^digits with trailing zeros removed and the point kept
// ("5.", "12.25"); otherwise exponential with a signed three-digit exponent
// ("5.e-002"). Zero is "0".
QByteArray RtGcvt(double value, int digits = 8);
