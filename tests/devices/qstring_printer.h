#pragma once

#include <QString>

#include <ostream>

// Readable QString values in failure messages. Every test file of this folder includes it
// before using a QString in an assertion, so that all of them print the same way.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
