/*
 * Compares two day counts as a rounded millisecond difference, treating a server clock ahead or
 * behind alike.
 */
#include "library/clock_check.h"

#include <cmath>

namespace library {

bool relogiosConferem(double servidor, double local) {
    constexpr double kMsPerDay = 86'400'000.0;
    constexpr long long kTolerance = 10'800'000; // 0.125 day
    const long long difference = std::llround((servidor - local) * kMsPerDay);
    return difference <= kTolerance && difference >= -kTolerance;
}

} // namespace library
