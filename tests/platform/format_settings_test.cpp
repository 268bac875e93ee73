/*
 * Checks the conversions between text, numbers and dates: parsing and writing numbers with a
 * decimal comma, and counting days as a double.
 */
#include "platform/os/format_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatSettings, StrToFloatAcceptsOnlyTheDecimalComma) {
    EXPECT_EQ(platform::strToFloat(" 1,25 "), 1.25);
    EXPECT_EQ(platform::strToFloat("-0,5"), -0.5);
    EXPECT_EQ(platform::strToFloat("7"), 7.0);
    EXPECT_FALSE(platform::strToFloat("1.25"));
    EXPECT_FALSE(platform::strToFloat("1,2,3"));
    EXPECT_FALSE(platform::strToFloat(""));
    EXPECT_FALSE(platform::strToFloat("12kg"));
}

TEST(FormatSettings, DayCountsStartAt30December1899) {
    EXPECT_DOUBLE_EQ(platform::toDayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 1 January 1900 is two days after the zero day and 18:00 is three quarters of a day, hence
    // 2.75.
    EXPECT_DOUBLE_EQ(platform::toDayCount(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    // 03:00:01 is no exact binary fraction of a day, so the equality below also covers rounding on
    // the way back.
    const QDateTime t(QDate(2026, 12, 15), QTime(3, 0, 1));
    EXPECT_EQ(platform::fromDayCount(platform::toDayCount(t)), t);
}

TEST(FormatSettings, FloatToStrDropsTrailingZerosAndUsesTheComma) {
    EXPECT_EQ(platform::floatToStr(0.1), "0,1");
    EXPECT_EQ(platform::floatToStr(1234.5), "1234,5");
    EXPECT_EQ(platform::floatToStr(-2.0), "-2");
}

} // namespace
