#include "headless/saida_console.h"

#include <QDateTime>

namespace headless {

SaidaConsole::SaidaConsole(std::FILE* destino)
    : destino_(destino) {}

void SaidaConsole::linha(const QString& texto) {
    // One event per line: line breaks inside a message would split it in the journal.
    QString umaLinha = texto;
    umaLinha.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray saida =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) +
         umaLinha + u'\n')
            .toUtf8();
    std::lock_guard lock(mutex_);
    std::fwrite(saida.constData(), 1, size_t(saida.size()), destino_);
    std::fflush(destino_);
}

void SaidaConsole::show(Kind kind, const QString& title, const QString& text) {
    QString tipo;
    switch (kind) {
    case Kind::Information:
        tipo = QStringLiteral("[informação] ");
        break;
    case Kind::Warning:
        tipo = QStringLiteral("[advertência] ");
        break;
    case Kind::Error:
        tipo = QStringLiteral("[erro] ");
        break;
    }
    linha(tipo + (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text);
}

} // namespace headless
