#pragma once

#include <QString>

namespace platform {

// The text with each line break the plant's programs honour (CR LF, a lone CR, a lone LF)
// made one LF, the only one Qt's widgets break at: "a\rb\r\nc" gives "a\nb\nc".
QString quebrasDeLinha(const QString& texto);

} // namespace platform
