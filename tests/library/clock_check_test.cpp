/*
 * Checks the comparison of a server and a local day count at the edge of its tolerance: a
 * difference of exactly three hours either way still passes, one second more fails.
 */
#include "library/clock_check.h"
#include "platform/os/format_settings.h"

#include <gtest/gtest.h>

namespace {

struct ClockCase {
    int serverAheadSeconds;
    bool opens;
};

class ClockCheck : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockCheck, OpensOnlyWithinThreeHoursEitherWay) {
    // Uneven seconds and milliseconds give day fractions that are not round, so the exact
    // three-hour cases also exercise rounding.
    const QDateTime local(QDate(2026, 12, 15), QTime(5, 17, 43, 250));
    const QDateTime server = local.addSecs(GetParam().serverAheadSeconds);
    EXPECT_EQ(library::relogiosConferem(platform::toDayCount(server), platform::toDayCount(local)),
              GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ClockCheck,
                         ::testing::Values(ClockCase{0, true}, ClockCase{3 * 3600, true},
                                           ClockCase{-3 * 3600, true},
                                           ClockCase{3 * 3600 + 1, false},
                                           ClockCase{-3 * 3600 - 1, false},
                                           ClockCase{2 * 86400, false}));

} // namespace
