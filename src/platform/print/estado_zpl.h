#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace platform::print {

// The faults a ZPL label printer reports in its host status (~HS) that keep a label from
// coming out.
struct EstadoZpl {
    bool semPapel = false;
    bool pausada = false;
    bool cabecaAberta = false;
    bool bufferCheio = false;

    // The faults in the operator's words; empty when the printer is ready.
    QStringList falhas() const;
};

// The three STX ... ETX strings of a ~HS answer; nothing when the bytes are not a whole,
// well-formed answer.
std::optional<EstadoZpl> interpretarEstadoZpl(const QByteArray& resposta);

// The outcome of asking a network label printer for its host status.
struct ConsultaEstadoZpl {
    enum class Resultado {
        // The printer answered; `estado` holds what it said.
        Respondeu,
        // The connection stayed open and no (readable) answer came in time: a device that
        // does not speak ZPL status, or a busy one. Tells nothing about the label.
        SemResposta,
        // The printer could not be reached, refused the connection or dropped it without
        // answering: it is not taking labels.
        Inacessivel,
    };
    Resultado resultado = Resultado::SemResposta;
    EstadoZpl estado;
    // What went wrong, for the log and the failed label's reason.
    QString detalhe;
};

// Asks the printer on host:porta for its host status, waiting at most `prazo` for the
// connection and the answer together.
ConsultaEstadoZpl consultarEstadoZpl(const QString& host, quint16 porta,
                                     std::chrono::milliseconds prazo);

} // namespace platform::print
