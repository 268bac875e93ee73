#pragma once

#include "zpl/label.h"

#include <QSize>
#include <QString>
#include <vector>

namespace zpl {

// Reads a label program into its labels, one per ^XA ... ^XZ. `defaultSize` is the size
// of a label that sets neither its print width (^PW) nor its length (^LL). Commands that
// do not change what is printed (media, speed, darkness, quantities) are passed over;
// others that are not understood leave a warning on their label, never an error.
std::vector<Label> interpretProgram(const QString& program, QSize defaultSize);

} // namespace zpl
