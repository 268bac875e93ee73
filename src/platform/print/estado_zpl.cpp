/*
 * Asks a network label printer for its status over TCP and turns the answer into four fault flags.
 * The query gathers the received bytes in one buffer and offers the whole buffer to the parser on
 * each pass. The parser cuts out the framed strings, reads the flags by position and gives nothing
 * until three frames are there. One clock covers connecting, writing and reading, so a slow
 * connection leaves less time for the answer.
 */
#include "platform/print/estado_zpl.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace platform::print {

namespace {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

// The framed strings of an answer, in order.
QList<QByteArray> quadros(const QByteArray& resposta) {
    QList<QByteArray> lista;
    qsizetype de = 0;
    for (;;) {
        // Bytes between frames, such as line ends, are skipped. A frame whose ETX is not there
        // ends the search, so a partial answer yields just its finished frames.
        const qsizetype inicio = resposta.indexOf(kStx, de);
        if (inicio < 0)
            break;
        const qsizetype fim = resposta.indexOf(kEtx, inicio + 1);
        if (fim < 0)
            break;
        lista << resposta.mid(inicio + 1, fim - inicio - 1);
        de = fim + 1;
    }
    return lista;
}

// A flag field: "1" set, "0" clear, anything else not a status.
std::optional<bool> bandeira(const QList<QByteArray>& campos, int indice) {
    // A string with too few fields gives nothing rather than a clear flag, so a cut answer does
    // not pass for a ready printer.
    if (indice >= campos.size())
        return std::nullopt;
    const QByteArray c = campos.at(indice).trimmed();
    if (c == "1")
        return true;
    if (c == "0")
        return false;
    return std::nullopt;
}

} // namespace

QStringList EstadoZpl::falhas() const {
    QStringList lista;
    if (semPapel)
        lista << QStringLiteral("sem papel");
    if (pausada)
        lista << QStringLiteral("em pausa");
    if (cabecaAberta)
        lista << QStringLiteral("cabeça de impressão aberta");
    if (bufferCheio)
        lista << QStringLiteral("memória de recepção cheia");
    return lista;
}

std::optional<EstadoZpl> interpretarEstadoZpl(const QByteArray& resposta) {
    const QList<QByteArray> q = quadros(resposta);
    // The third string is not read below, but it must be there for the answer to count as whole.
    if (q.size() < 3)
        return std::nullopt;
    // First string: communication settings, paper out, pause, label length, formats in
    // the buffer, buffer full, ...; second: function settings, unused, head up, ...
    const QList<QByteArray> um = q.at(0).split(',');
    const QList<QByteArray> dois = q.at(1).split(',');
    // With "030,1,0,1245,000,0" the fields at 1, 2 and 5 mean paper out, not paused and buffer not
    // full.
    const auto papel = bandeira(um, 1);
    const auto pausa = bandeira(um, 2);
    const auto cheio = bandeira(um, 5);
    const auto cabeca = bandeira(dois, 2);
    if (!papel || !pausa || !cheio || !cabeca)
        return std::nullopt;
    // The values follow the order of the struct's fields, with the head before the buffer, not the
    // order of reading above.
    return EstadoZpl{*papel, *pausa, *cabeca, *cheio};
}

ConsultaEstadoZpl consultarEstadoZpl(const QString& host, quint16 porta,
                                     std::chrono::milliseconds prazo) {
    using Resultado = ConsultaEstadoZpl::Resultado;
    ConsultaEstadoZpl consulta;
    const QString endereco = QStringLiteral("%1:%2").arg(host).arg(porta);
    QElapsedTimer relogio;
    relogio.start();
    // Never negative, since Qt's wait calls take -1 as no limit at all.
    auto resta = [&] { return int(std::max<qint64>(0, prazo.count() - relogio.elapsed())); };

    QTcpSocket socket;
    socket.connectToHost(host, porta);
    if (!socket.waitForConnected(resta())) {
        // A printer that cannot be reached within the limit is not taking labels.
        consulta.resultado = Resultado::Inacessivel;
        consulta.detalhe = QStringLiteral("a impressora %1 não aceitou conexão: %2")
                               .arg(endereco, socket.errorString());
        return consulta;
    }
    socket.write("~HS");
    // No half-close: a print server would take the end of data for the end of a job.
    (void)socket.waitForBytesWritten(resta());
    QByteArray resposta;
    for (;;) {
        if (auto estado = interpretarEstadoZpl(resposta)) {
            consulta.resultado = Resultado::Respondeu;
            consulta.estado = *estado;
            break;
        }
        // Received bytes are taken before the connection is looked at, so an answer followed at
        // once by a disconnect still counts.
        if (socket.bytesAvailable() > 0) {
            resposta += socket.readAll();
            continue;
        }
        if (socket.state() != QAbstractSocket::ConnectedState) {
            consulta.resultado = Resultado::Inacessivel;
            consulta.detalhe =
                QStringLiteral("a impressora %1 encerrou a conexão sem informar seu estado")
                    .arg(endereco);
            break;
        }
        // A wait that fails because the connection dropped goes round again and is classed above
        // as unreachable; only an open, silent connection ends here.
        if (resta() == 0 ||
            (!socket.waitForReadyRead(resta()) &&
             socket.state() == QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)) {
            consulta.resultado = Resultado::SemResposta;
            consulta.detalhe = QStringLiteral("a impressora %1 não informou seu estado em %2 ms")
                                   .arg(endereco)
                                   .arg(prazo.count());
            break;
        }
    }
    socket.abort();
    return consulta;
}

} // namespace platform::print
