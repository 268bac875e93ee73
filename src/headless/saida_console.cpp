/*
 * Turns events and operator messages into log lines on a C stream. linha() and show() both end in
 * registro(), which stamps and formats the line, and escrever() is the one place that touches the
 * stream. Formatting runs before the mutex is taken; the lock covers just the write and its flush,
 * so lines from several threads come out whole.
 */
#include "headless/saida_console.h"

#include <QDateTime>

namespace headless {

using platform::log::Formato;
using platform::log::Nivel;

// The stream is borrowed: it must stay open as long as this object and is not closed here. Whether
// it leads to the journal is asked once, from its descriptor.
SaidaConsole::SaidaConsole(std::FILE* destino, Formato formato)
    : destino_(destino)
    , formato_(formato)
    , journal_(platform::log::ligadoAoJournal(fileno(destino))) {}

void SaidaConsole::linha(const QString& texto, Nivel nivel, const QString& evento) {
    QJsonObject objeto;
    objeto.insert(QStringLiteral("event"), evento);
    objeto.insert(QStringLiteral("text"), texto);
    registro(texto, objeto, nivel);
}

void SaidaConsole::registro(const QString& texto, const QJsonObject& objeto, Nivel nivel) {
    escrever(platform::log::linha(formato_, nivel, QDateTime::currentDateTime(), texto, objeto,
                                  journal_));
}

void SaidaConsole::escrever(const QByteArray& linha) {
    std::lock_guard lock(mutex_);
    std::fwrite(linha.constData(), 1, size_t(linha.size()), destino_);
    std::fflush(destino_);
}

void SaidaConsole::show(Kind kind, const QString& title, const QString& text) {
    QString tipo;
    Nivel nivel = Nivel::Informacao;
    switch (kind) {
    case Kind::Information:
        tipo = QStringLiteral("[informação] ");
        break;
    case Kind::Warning:
        tipo = QStringLiteral("[advertência] ");
        nivel = Nivel::Aviso;
        break;
    case Kind::Error:
        tipo = QStringLiteral("[erro] ");
        nivel = Nivel::Erro;
        break;
    }
    // An empty title drops the colon too: a warning "A" with text "B" prints "[advertência] A: B",
    // without the title "[advertência] B".
    const QString corpo = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text;
    // In JSON the severity travels as the level alone, so the bracketed prefix stays out of the
    // text.
    if (formato_ == Formato::Json) {
        QJsonObject objeto;
        objeto.insert(QStringLiteral("event"), QStringLiteral("operator_message"));
        objeto.insert(QStringLiteral("text"), corpo);
        registro(QString(), objeto, nivel);
        return;
    }
    linha(tipo + corpo, nivel);
}

} // namespace headless
