/*
 * Splits incoming bytes at terminators and carries the unfinished rest over to the next read.
 * Finished pieces are trimmed and handed out, or only counted while an over-long message is being
 * dropped. A timeout takes out the rest and ends a drop.
 */
#include "devices/message_framer.h"

namespace devices {

namespace {
bool soEspacos(const QByteArray& texto) {
    for (char c : texto)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t')
            return false;
    return true;
}

// Line breaks and blanks around a message are the transport's, not the message's.
QByteArray aparar(const QByteArray& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    const auto branco = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (inicio < fim && branco(texto[inicio]))
        ++inicio;
    while (fim > inicio && branco(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}
} // namespace

MessageFramer::MessageFramer(Terminador terminador, qsizetype tamanhoMaximo)
    : terminador_(terminador)
    , tamanhoMaximo_(tamanhoMaximo) {}

// The piece that ends a drop is the tail of the over-long message. With line ends and a limit of
// 4, "abcdef" drops 6 bytes; then "gh\nok\n" drops 2 more and yields "ok".
void MessageFramer::acrescentar(Resultado& r, const QByteArray& mensagem) {
    if (descartando_) {
        r.descartados += mensagem.size();
        descartando_ = false;
        return;
    }
    const QByteArray limpa = aparar(mensagem);
    // CR LF ends two pieces, the second one empty; skipping it avoids an empty message.
    if (!limpa.isEmpty())
        r.mensagens.append(limpa);
}

MessageFramer::Resultado MessageFramer::receber(const QByteArray& dados) {
    Resultado r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < dados.size(); ++i) {
        const char c = dados[i];
        const bool fim = terminador_ == Terminador::LetraG ? c == 'g' : (c == '\r' || c == '\n');
        if (!fim)
            continue;
        const qsizetype ate = terminador_ == Terminador::LetraG ? i + 1 : i;
        acrescentar(r, pendente_ + dados.mid(inicio, ate - inicio));
        pendente_.clear();
        inicio = i + 1;
    }
    pendente_ += dados.mid(inicio);
    // Only the unfinished rest is measured, after the finished messages have been cut off.
    if (pendente_.size() > tamanhoMaximo_) {
        r.descartados += pendente_.size();
        pendente_.clear();
        descartando_ = true;
    }
    return r;
}

QByteArray MessageFramer::expirar() {
    QByteArray parcial = std::exchange(pendente_, QByteArray());
    // What was held is the tail of a dropped message, so it is not handed out; the next byte
    // starts a new message.
    if (descartando_) {
        descartando_ = false;
        return {};
    }
    return soEspacos(parcial) ? QByteArray() : aparar(parcial);
}

} // namespace devices
