/*
 * Checks how a db::Variant keeps its kind and converts between null, numbers, text and dates, with
 * a decimal comma and day-first dates.
 */
#include "platform/db/error.h"
#include "platform/db/variant.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, NullZeroAndEmptyTextAreThreeDifferentValues) {
    // Braces matter for empty: with parentheses, empty(QString()) would declare a function. Its
    // null QString still makes a Text value, so the only null of the three is the
    // default-constructed one.
    const db::Variant null, zero(0.0), empty{QString()};
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(zero.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(null == zero);
    EXPECT_FALSE(null == empty);
    EXPECT_EQ(empty.kind(), db::Variant::Kind::Text);
    EXPECT_EQ(null.toFloat(), 0.0);
    EXPECT_EQ(null.toString(), QString());
}

TEST(Variant, NumbersTurnToTextWithTheDecimalComma) {
    EXPECT_EQ(db::Variant(12.5).toString(), "12,5");
    EXPECT_EQ(db::Variant(3.0).toString(), "3");
    EXPECT_EQ(db::Variant(qint64(42)).toString(), "42");
    EXPECT_DOUBLE_EQ(db::Variant("12,5").toFloat(), 12.5);
}

TEST(Variant, TextThatIsNotANumberRaisesOnNumericRead) {
    // The comma is the decimal mark, so the "12,5" that reads as 12.5 above raises once it is
    // written with a point.
    EXPECT_THROW(db::Variant("12.5").toFloat(), db::ConversionError);
    EXPECT_THROW(db::Variant("abc").toInteger(), db::ConversionError);
}

TEST(Variant, FloatToIntegerRoundsHalfToEven) {
    EXPECT_EQ(db::Variant(2.5).toInteger(), 2);
    EXPECT_EQ(db::Variant(3.5).toInteger(), 4);
    // No tie here, so the value just goes to the nearest integer.
    EXPECT_EQ(db::Variant(-1.2).toInteger(), -1);
}

TEST(Variant, DatesKeepTheirKindAndPrintDayFirst) {
    const db::Variant day(QDate(2026, 12, 15));
    const db::Variant stamp(QDateTime(QDate(2026, 12, 15), QTime(5, 30, 0)));
    EXPECT_EQ(day.kind(), db::Variant::Kind::Date);
    EXPECT_EQ(stamp.kind(), db::Variant::Kind::DateTime);
    EXPECT_EQ(day.toString(), "15/12/2026");
    EXPECT_EQ(stamp.toString(), "15/12/2026 05:30:00");
    EXPECT_EQ(db::Variant("15/12/2026").toDate(), QDate(2026, 12, 15));
}

} // namespace
