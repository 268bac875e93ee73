#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Trim as the plant's programs have always trimmed: every character up to and including
// the blank (code 0x20) goes from both ends, so control characters such as STX, ETX, NUL,
// CR and LF are dropped with the blanks. QString::trimmed() removes whitespace only and
// would leave a scale's start and stop characters in place.
QString trim(QStringView text);

} // namespace platform
