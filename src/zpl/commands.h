#pragma once

#include <QString>
#include <vector>

namespace zpl {

// One command of a label program: its prefix ('^' format, '~' control), its name in
// capitals ("FO", "GB"; the font command is "A" alone, its font being the first character
// of the parameters) and the raw text of its parameters.
struct Command {
    QChar prefix;
    QString name;
    QString parameters;
};

// Cuts a label program into commands. Line breaks are dropped wherever they stand, as a
// printer drops them; field data runs to the next caret, so a tilde is data there; text
// before the first command is ignored.
std::vector<Command> splitCommands(const QString& program);

// The comma-separated parameters of a command; an empty one stays empty ("10,,3").
QStringList parameterList(const QString& parameters);

} // namespace zpl
