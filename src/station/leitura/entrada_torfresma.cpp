#include "station/leitura/entrada_torfresma.h"

#include "devices/port_setup.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/texto_controlador.h"
#include "station/leitura/textos_estado.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace station {

EntradaTorfresma::EntradaTorfresma(StationContext& contexto)
    : contexto_(contexto) {}

EntradaTorfresma::~EntradaTorfresma() {
    Desconectar();
}

void EntradaTorfresma::Escutar(const ConfiguracaoTorfresma& configuracao) {
    ssServerAutomatizacao_ =
        dispositivos_.guardar(contexto_.modelos().copiarSsServerAutomatizacao());
    devices::FecharDispositivo(ssServerAutomatizacao_);
    // The previous run's server gets a moment to let go of the port.
    QThread::msleep(250);
    QString falha;
    if (configuracao.porta <= 0 || configuracao.porta > 65535)
        falha = QStringLiteral("Porta TCP inválida: %1").arg(configuracao.porta);
    else if (!ssServerAutomatizacao_->listen(QHostAddress::Any, quint16(configuracao.porta)))
        falha = ssServerAutomatizacao_->errorString();
    if (!falha.isEmpty())
        platform::operatorMessages().warning(devices::tituloAdvertencia(),
                                             mensagemFalhaAberturaSocket(falha));
}

void EntradaTorfresma::Aguardando() {
    contexto_.definirProgresso(textos_estado::Aguardando);
}

void EntradaTorfresma::Sincronizar() {
    contexto_.definirProgresso(textos_estado::Sincronizar);
}

void EntradaTorfresma::Desconectar() {
    if (!desconectada_.exchange(true))
        devices::FecharDispositivo(ssServerAutomatizacao_);
}

QString EntradaTorfresma::LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) {
    campos.vERRO.clear();
    // The controller sends the box in the station reading's layout already.
    return tomarTextoControlador(contexto_, parada, &Recepcao::vRetornossServerAutomatizacao)
        .value_or(QString());
}

void EntradaTorfresma::ResponderControlador(const QString& resposta) {
    QTcpServer* servidor = ssServerAutomatizacao_;
    if (!servidor)
        return;
    const QByteArray bytes = resposta.toLatin1();
    platform::callInThreadOf(
        servidor,
        [servidor, bytes] {
            const auto clientes =
                servidor->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly);
            for (QTcpSocket* cliente : clientes) {
                if (cliente->state() == QAbstractSocket::ConnectedState) {
                    cliente->write(bytes);
                    cliente->flush();
                    return;
                }
            }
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
