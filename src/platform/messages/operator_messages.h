#pragma once

#include <QLoggingCategory>
#include <QString>

namespace platform {

// How the station tells its operator about a problem it cannot solve alone (a port that
// is missing, a scale that does not answer). A station with a screen shows a box and waits
// for the operator; a headless station must never block, so it writes a log line instead.
class OperatorMessages {
public:
    enum class Kind { Information, Warning, Error };

    virtual ~OperatorMessages() = default;

    // An empty title leaves the front end's own caption for that kind of message.
    virtual void show(Kind kind, const QString& title, const QString& text) = 0;

    // The standard message of the label runs: a text in a given font size, with or
    // without the error sound, confirmed by the operator. Without a screen it is logged.
    virtual void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) {
        (void)tamanhoFonte;
        (void)somErro;
        show(Kind::Error, QString(), texto);
    }

    void information(const QString& title, const QString& text) {
        show(Kind::Information, title, text);
    }
    void warning(const QString& title, const QString& text) { show(Kind::Warning, title, text); }
    void error(const QString& title, const QString& text) { show(Kind::Error, title, text); }

    // A failure that reached an event handler of one of the library's windows and that
    // nothing below handled. A front end with an error window translates and shows it
    // there; every other sink treats it as an error message.
    virtual void falhaNaoTratada(const QString& text) { error(QString(), text); }
};

// Writes every message to the log category "station.operator" and returns at once.
class LoggingOperatorMessages final : public OperatorMessages {
public:
    void show(Kind kind, const QString& title, const QString& text) override;
};

} // namespace platform
