#pragma once

#include <QByteArray>
#include <QList>

namespace devices {

// Cuts a controller's byte stream into messages. TCP keeps no message boundaries: one
// read may hold two messages, half of one, or noise, so each read is fed here and only
// whole messages come out. A message ends at its terminator; what piles up beyond the
// maximum length without one is dropped up to the next terminator (the caller logs it
// once), and a partial message left alone for its time limit is handed out as it is
// (`expirar`), so a broken message becomes a rejected box instead of corrupting the next.
class MessageFramer final {
public:
    enum class Terminador {
        // The station reading ends with its weight's "g", which is kept.
        LetraG,
        // CR, LF or CR LF; the line breaks are not part of the message.
        FimDeLinha,
    };

    struct Resultado {
        QList<QByteArray> mensagens;
        // Bytes dropped because no terminator came within the maximum length.
        qsizetype descartados = 0;
    };

    MessageFramer(Terminador terminador, qsizetype tamanhoMaximo);

    Resultado receber(const QByteArray& dados);
    // The partial message held now, taken out (empty when there is none or it is only
    // blanks and line breaks).
    QByteArray expirar();
    // Also while dropping: the time limit ends a drop as it ends a partial message.
    bool temParcial() const { return !pendente_.isEmpty() || descartando_; }

private:
    void acrescentar(Resultado& r, const QByteArray& mensagem);

    Terminador terminador_;
    qsizetype tamanhoMaximo_;
    QByteArray pendente_;
    // Dropping an over-long message until its terminator comes.
    bool descartando_ = false;
};

} // namespace devices
