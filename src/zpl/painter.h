#pragma once

#include "zpl/label.h"

#include <QImage>

namespace zpl {

// Draws a label at one pixel per dot, black on white (8-bit grey). Text needs the fonts
// of a QGuiApplication; without one the text fields are left out and say so in
// `warnings`.
QImage paintLabel(const Label& label, QStringList* warnings = nullptr);

} // namespace zpl
