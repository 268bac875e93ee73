#pragma once

#include <QString>
#include <ostream>

// Readable QString values in failure messages. Every test file is compiled with this
// header forced in first, so that all translation units print QString the same way.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
