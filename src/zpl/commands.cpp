/*
 * Splits a label program into prefix, name and raw parameters in one pass, leaving their meaning
 * to the caller, who can cut them at commas with parameterList.
 */
#include "zpl/commands.h"

#include <QStringList>

namespace zpl {

namespace {

bool isPrefix(QChar c) {
    return c == u'^' || c == u'~';
}

// Field data and comments end only at the next caret.
bool endsAtCaretOnly(const QString& name) {
    return name == u"FD" || name == u"FV" || name == u"FX";
}

} // namespace

std::vector<Command> splitCommands(const QString& program) {
    QString text = program;
    text.remove(u'\r');
    text.remove(u'\n');

    std::vector<Command> commands;
    qsizetype i = 0;
    while (i < text.size() && !isPrefix(text.at(i)))
        ++i;
    while (i < text.size()) {
        Command command;
        command.prefix = text.at(i++);
        // "^A0N,30" gives name "A" and parameters "0N,30"; a two-character name would swallow the
        // font.
        if (i < text.size() && text.at(i).toUpper() == u'A' && command.prefix == u'^') {
            command.name = QStringLiteral("A");
            ++i;
        } else {
            command.name = text.mid(i, 2).toUpper();
            // Advances by the length really taken, since a name cut off by the end of the text is
            // shorter than two.
            i += command.name.size();
        }
        const bool caretOnly = endsAtCaretOnly(command.name);
        const qsizetype start = i;
        while (i < text.size() && !(caretOnly ? text.at(i) == u'^' : isPrefix(text.at(i))))
            ++i;
        command.parameters = text.mid(start, i - start);
        commands.push_back(std::move(command));
    }
    return commands;
}

// Empty entries keep later parameters in position; an empty string gives one empty entry.
QStringList parameterList(const QString& parameters) {
    QStringList list = parameters.split(u',');
    for (QString& p : list)
        p = p.trimmed();
    return list;
}

} // namespace zpl
