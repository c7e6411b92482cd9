// The breakpoint list as plain data: item texts, insertion order, the file
// and the loop period.
#include <gtest/gtest.h>

#include <cmath>

#include "pages/reading/DictationPage.h"
#include "testutil.h"

namespace {

TEST(DictationBreakpoints, TextIsGcvtWithEightDigits) {
  const std::pair<double, const char*> rows[] = {
      {5.0, "5."}, {12.25, "12.25"},          {0.05, "5.e-002"}, {0.5, "0.5"},
      {0.0, "0"},  {3.14159265, "3.1415927"}, {0.1, "0.1"},      {1234.5, "1234.5"},
  };
  for (const auto& [t, text] : rows) EXPECT_EQ(breakpoints::Text(t), QByteArray(text)) << t;
  // Read back with atof; text that is not a number counts as 0.
  EXPECT_DOUBLE_EQ(breakpoints::Time("5.e-002"), 0.05);
  EXPECT_DOUBLE_EQ(breakpoints::Time("12.25"), 12.25);
  EXPECT_DOUBLE_EQ(breakpoints::Time("abc"), 0.0);
  EXPECT_DOUBLE_EQ(breakpoints::Time(" 7.5xyz"), 7.5);
}

TEST(DictationBreakpoints, NewBreakpointGoesAfterTheLastSmallerOne) {
  const QList<QByteArray> items{"0", "4.5", "10."};
  const std::pair<double, int> rows[] = {
      {2.0, 1}, {4.5, 1},              // equal: before the older item
      {7.0, 2}, {10.0, 2}, {12.0, 3},  // after the last
      {0.0, 0},                        // nothing smaller: first
  };
  for (const auto& [t, index] : rows) EXPECT_EQ(breakpoints::InsertIndex(items, t), index) << t;
  EXPECT_EQ(breakpoints::InsertIndex({}, 3.0), 0);
  // A hand-edited list out of order: the scan from the end decides.
  EXPECT_EQ(breakpoints::InsertIndex({"0", "9.", "3."}, 5.0), 3);
}

TEST(DictationBreakpoints, FileRoundTripsItemsByteForByte) {
  const QList<QByteArray> items{"0", "3.5", "5.e-002", "abc", "\xb6\xcf\xb5\xe3", ""};
  const QByteArray content = breakpoints::FileContent(items);
  EXPECT_EQ(content, QByteArray("0\n3.5\n5.e-002\nabc\n\xb6\xcf\xb5\xe3\n\n"));
  EXPECT_EQ(breakpoints::ParseFile(content), items);
  // CR LF reads the same, and a last line without a line end is read too.
  EXPECT_EQ(breakpoints::ParseFile("0\r\n3.5\r\n7.25"), (QList<QByteArray>{"0", "3.5", "7.25"}));
  EXPECT_TRUE(breakpoints::ParseFile("").isEmpty());
  // A last line that kept the CR of its lost line end reads as the item.
  EXPECT_EQ(breakpoints::ParseFile("0\r\n7.25\r"), (QList<QByteArray>{"0", "7.25"}));
}

struct PeriodRow {
  double start, end;
  int ms;
};

const PeriodRow kPeriodRows[] = {
    {0, 10, 10000},  {2.5, 2.75, 250},   {1.0, 2.0005, 1000},  // truncated toward zero
    {3.0, 3.2, 200}, {5, 5, 200},                              // equal breakpoints
    {5, 5.1, 200},                                             // shorter than 0.2 s
    {9, 3, 200},                                               // out of order
    {0, NAN, 200},   {0, 1e12, INT_MAX},
};

class LoopPeriod : public ::testing::TestWithParam<PeriodRow> {};

TEST_P(LoopPeriod, IsTheSegmentLengthWithAFloor) {
  EXPECT_EQ(breakpoints::LoopPeriodMs(GetParam().start, GetParam().end), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(DictationBreakpoints, LoopPeriod, ::testing::ValuesIn(kPeriodRows),
                         [](const ::testing::TestParamInfo<PeriodRow>& i) {
                           return CaseName(
                               i.index, "from " + QByteArray::number(i.param.start).toStdString() + " to " +
                                            QByteArray::number(i.param.end).toStdString());
                         });

}  // namespace
