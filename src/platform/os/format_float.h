#pragma once

#include <QString>

namespace platform {

// A number as the plant's programs write it with a "#,##0.00"-style mask: thousands
// grouped, `decimals` places, the separators of the process's format settings
// ("1.234,50"). Rounding follows those programs, not Qt's: the value is first taken to
// 18 significant digits, then rounded half away from zero at the last place, so 2.675
// (stored as 2.67499999999999982...) gives "2,67" and 0.125 gives "0,13". A value that
// rounds to zero carries no sign; NaN and infinities give "NAN", "INF", "-INF".
QString formatFloatGrouped(double value, int decimals);

} // namespace platform
