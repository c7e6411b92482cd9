/*
 * Pins the number conversions to tables of text and value: RtAtoi and RtAtof read numbers, RtGcvt
 * writes them. The last test feeds RtGcvt's output back to RtAtof, so a change to the written form
 * has to stay readable.
 */
#include <gtest/gtest.h>

#include "platform/numbers.h"

struct AtoiCase {
  const char* text;
  int value;
};
class Atoi : public ::testing::TestWithParam<AtoiCase> {};
TEST_P(Atoi, ReadsAsTheRuntime) { EXPECT_EQ(RtAtoi(GetParam().text), GetParam().value) << GetParam().text; }
// Leading white space is skipped and reading stops at the first character that does not fit, so
// "0x10" gives 0 and "- 5" fails at the space. Values too large are clamped to the limits of int.
INSTANTIATE_TEST_SUITE_P(Cases, Atoi,
                         ::testing::Values(AtoiCase{"42", 42}, AtoiCase{"  \t17abc", 17}, AtoiCase{"-5", -5},
                                           AtoiCase{"+8", 8}, AtoiCase{"", 0}, AtoiCase{"abc", 0},
                                           AtoiCase{"- 5", 0}, AtoiCase{"12 34", 12},
                                           AtoiCase{"99999999999999", 2147483647},
                                           AtoiCase{"-99999999999999", -2147483647 - 1}, AtoiCase{"0x10", 0},
                                           AtoiCase{"\r\n7", 7}));

struct AtofCase {
  const char* text;
  double value;
};
class Atof : public ::testing::TestWithParam<AtofCase> {};
TEST_P(Atof, ReadsAsTheRuntime) {
  EXPECT_DOUBLE_EQ(RtAtof(GetParam().text), GetParam().value) << GetParam().text;
}
// "5.e-002" is the form RtGcvt writes. The words inf and nan count as no number, unlike in the
// standard strtod.
INSTANTIATE_TEST_SUITE_P(Cases, Atof,
                         ::testing::Values(AtofCase{"12.25", 12.25}, AtofCase{"5.", 5.0},
                                           AtofCase{"5.e-002", 0.05}, AtofCase{" -3.5x", -3.5},
                                           AtofCase{"abc", 0.0}, AtofCase{"", 0.0}, AtofCase{".5", 0.5},
                                           AtofCase{"1e3", 1000.0}, AtofCase{"inf", 0.0},
                                           AtofCase{"nan", 0.0}, AtofCase{"0", 0.0},
                                           AtofCase{"1e-400", 0.0}));

struct GcvtCase {
  double value;
  const char* text;
};
class Gcvt : public ::testing::TestWithParam<GcvtCase> {};
TEST_P(Gcvt, EightDigitForm) {
  EXPECT_EQ(RtGcvt(GetParam().value), QByteArray(GetParam().text)) << GetParam().value;
}
// The value is rounded to eight digits before the form is chosen: 0.0999999999 has nine nines and
// becomes 0.1, while 0.099999999 has eight and stays below, so it gets an exponent.
INSTANTIATE_TEST_SUITE_P(Cases, Gcvt,
                         ::testing::Values(GcvtCase{0.0, "0"}, GcvtCase{5.0, "5."}, GcvtCase{12.25, "12.25"},
                                           GcvtCase{0.05, "5.e-002"}, GcvtCase{0.1, "0.1"},
                                           GcvtCase{0.5, "0.5"}, GcvtCase{123.456789, "123.45679"},
                                           GcvtCase{0.0123, "1.23e-002"}, GcvtCase{100000000.0, "1.e+008"},
                                           GcvtCase{99999999.0, "99999999."}, GcvtCase{-2.5, "-2.5"},
                                           GcvtCase{1805.5, "1805.5"}, GcvtCase{0.0999999999, "0.1"},
                                           GcvtCase{0.099999999, "9.9999999e-002"}));

TEST(Gcvt, ReadsBackWithAtof) {
  // Eight digits leave a relative error of at most 5e-8, within the 1e-7 allowed.
  for (double v : {0.05, 1.5, 12.25, 300.125, 1805.5, 0.0123}) EXPECT_NEAR(RtAtof(RtGcvt(v)), v, 1e-7 * v);
}
