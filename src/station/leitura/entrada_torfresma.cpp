/*
 * Runs a TCP server for the line controller and turns its messages into box readings. Escutar
 * opens the server in the main thread; the reading thread then takes messages from the reception
 * queue and remembers which connection each came from, so the answer can return on that same
 * connection. Socket work for answers is posted to the server's thread, so the reading thread does
 * not touch sockets. Closing and suspending share one flag, so whichever comes first decides what
 * happens to the open connections.
 */
#include "station/leitura/entrada_torfresma.h"

#include "devices/port_setup.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/texto_controlador.h"
#include "station/leitura/textos_estado.h"
#include "station/log_categories.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace station {

QList<QHostAddress> enderecosPermitidos(const QString& configuracao, double idLinha,
                                        QStringList* invalidos) {
    QList<QHostAddress> enderecos;
    // Keys are compared as text, so the number goes through an integer first: formatted as a
    // double, 1234567 would become "1.23457e+06" and match no key.
    const QString linha = QString::number(qint64(idLinha));
    for (const QString& entrada : configuracao.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = entrada.indexOf(u'=');
        if (igual < 0) {
            if (invalidos)
                invalidos->append(entrada.trimmed());
            continue;
        }
        const QString chave = entrada.left(igual).trimmed();
        if (chave != u"*" && chave != linha)
            continue;
        for (const QString& texto : entrada.mid(igual + 1).split(u',', Qt::SkipEmptyParts)) {
            const QHostAddress endereco(texto.trimmed());
            if (endereco.isNull()) {
                if (invalidos)
                    invalidos->append(texto.trimmed());
                continue;
            }
            enderecos.append(endereco);
        }
    }
    return enderecos;
}

EntradaTorfresma::EntradaTorfresma(StationContext& contexto)
    : contexto_(contexto) {}

EntradaTorfresma::~EntradaTorfresma() {
    Desconectar();
}

void EntradaTorfresma::Escutar(const ConfiguracaoTorfresma& configuracao) {
    ssServerAutomatizacao_ = dispositivos_.guardar(
        contexto_.modelos().copiarSsServerAutomatizacao(configuracao.permitidos));
    devices::FecharDispositivo(ssServerAutomatizacao_);
    // The previous run's server gets a moment to let go of the port.
    QThread::msleep(250);
    QString falha;
    const QHostAddress endereco = configuracao.endereco.trimmed().isEmpty()
                                      ? QHostAddress(QHostAddress::Any)
                                      : QHostAddress(configuracao.endereco.trimmed());
    // The checks stop at the first failure and listen is tried last. The port range is tested
    // before the narrowing to 16 bits, where 70000 would silently become 4464; port 0 would let
    // the system choose a port.
    if (endereco.isNull())
        falha = QStringLiteral("Endereço inválido em controller_bind_address: %1")
                    .arg(configuracao.endereco);
    else if (configuracao.porta <= 0 || configuracao.porta > 65535)
        falha = QStringLiteral("Porta TCP inválida: %1").arg(configuracao.porta);
    else if (!ssServerAutomatizacao_->listen(endereco, quint16(configuracao.porta)))
        falha = ssServerAutomatizacao_->errorString();
    if (falha.isEmpty() && configuracao.endereco.trimmed().isEmpty())
        qCWarning(lcControllerInput).noquote()
            << "the controller server listens on every interface; set controller_bind_address "
               "to the line network's address";
    if (falha.isEmpty() && configuracao.permitidos.isEmpty())
        qCWarning(lcControllerInput).noquote()
            << "any peer may connect to the controller server; set controller_peers to the "
               "line controller's address";
    // Kept connections are resumed only once the server is listening. After a failure the operator
    // is warned and the input still exists, without a listening server.
    if (!falha.isEmpty())
        contexto_.mensagens().warning(devices::tituloAdvertencia(),
                                      mensagemFalhaAberturaSocket(falha));
    else
        contexto_.modelos().retomarConexoesControlador(*ssServerAutomatizacao_);
}

void EntradaTorfresma::Aguardando() {
    contexto_.definirProgresso(textos_estado::Aguardando);
}

void EntradaTorfresma::Sincronizar() {
    contexto_.definirProgresso(textos_estado::Sincronizar);
}

void EntradaTorfresma::Desconectar() {
    // Suspender sets the same flag, so the destructor's call after a suspension closes nothing
    // again.
    if (!desconectada_.exchange(true))
        devices::FecharDispositivo(ssServerAutomatizacao_);
}

void EntradaTorfresma::Suspender() {
    QTcpServer* servidor = ssServerAutomatizacao_;
    if (desconectada_.exchange(true) || !servidor)
        return;
    ModelosDispositivos* modelos = &contexto_.modelos();
    // Captures the two pointers by value and not this, since a queued call can run after this
    // object is gone. The connections are put aside before the server is closed, because closing
    // it first would drop them.
    const auto suspender = [servidor, modelos] {
        modelos->guardarConexoesControlador(*servidor);
        devices::FecharDispositivo(servidor);
    };
    // At once when called in the devices' thread: the next run, made right after, must
    // find the connections waiting.
    if (QThread::currentThread() == servidor->thread())
        suspender();
    else
        platform::callInThreadOf(servidor, suspender, Qt::QueuedConnection);
}

rules::LeituraCaixa EntradaTorfresma::LeituraEquipamento(std::stop_token parada,
                                                         CamposLeitura& campos) {
    campos.vERRO.clear();
    // The controller sends the box in the station reading's layout already.
    const std::optional<MensagemRecebida> m =
        tomarMensagem(contexto_, parada, &Recepcao::filaServerAutomatizacao);
    // No message means a stop was requested and the queue is empty; conexaoAtual_ then keeps the
    // connection of the last box.
    if (!m)
        return {};
    conexaoAtual_ = m->conexao;
    return rules::lerTextoEstacao(m->texto);
}

void EntradaTorfresma::ResponderControlador(const QString& resposta) {
    QTcpServer* servidor = ssServerAutomatizacao_;
    if (!servidor)
        return;
    // The bytes and the connection number are copied here, in the reading thread. The queued call
    // must not read conexaoAtual_, which by then may already belong to the next box.
    const QByteArray bytes = resposta.toLatin1();
    const quint64 conexao = conexaoAtual_;
    platform::callInThreadOf(
        servidor,
        [servidor, bytes, conexao] {
            // Sockets are looked up when the call runs, not when it is queued, so no pointer to a
            // socket deleted in between is kept.
            const auto clientes =
                servidor->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
            for (QTcpSocket* cliente : clientes) {
                if (cliente->property(ModelosDispositivos::PropriedadeConexao).toULongLong() !=
                    conexao)
                    continue;
                if (cliente->state() == QAbstractSocket::ConnectedState) {
                    cliente->write(bytes);
                    // Hands the bytes to the system now instead of at the next turn of the event
                    // loop.
                    cliente->flush();
                    return;
                }
                // The right connection was found but is no longer connected: the search ends here
                // and falls through to the warning, as it does when no socket has the number.
                break;
            }
            qCWarning(lcControllerInput).noquote()
                << "answer not delivered: the controller connection" << conexao
                << "closed before it:" << QString::fromLatin1(bytes).left(120);
        },
        Qt::QueuedConnection);
}

std::unique_ptr<EntradaTorfresma> criarEntradaTorfresma(StationContext& contexto,
                                                        const ConfiguracaoTorfresma& configuracao) {
    auto entrada = std::make_unique<EntradaTorfresma>(contexto);
    entrada->Escutar(configuracao);
    return entrada;
}

} // namespace station
