#pragma once

#include <QImage>
#include <QString>

namespace zpl {

// The bitmap of a graphic field (^GF) in ASCII hexadecimal form: plain, with the
// printer's run-length compression (G-Y, g-z repeat counts, ',' zeros to the end of the
// row, '!' ones to the end of the row, ':' the previous row again), or as ":B64:" /
// ":Z64:" base64 (zlib-compressed for Z64). A null image when the data cannot be read.
QImage decodeGraphicField(int totalBytes, int bytesPerRow, const QString& data);

} // namespace zpl
