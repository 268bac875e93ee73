#pragma once

#include "station/leitura/dispositivos_execucao.h"
#include "station/leitura/entrada_linha.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QTcpServer;

namespace station {

class StationContext;

// Where the station listens for the "Torfresma" controller: port_automatizacao of the
// line.
// `endereco` and `permitidos` come from the deployment settings (controller_bind_address,
// controller_peers): the address listened on (empty: every interface) and the controller
// addresses allowed to connect (empty: any).
struct ConfiguracaoTorfresma {
    qint32 porta = 0;
    QString endereco;
    QList<QHostAddress> permitidos;
};

// The allowed controller addresses of line `idLinha` in a controller_peers setting
// ("12=10.1.0.5,10.1.0.6;13=10.1.0.7", "*" for every line); entries that are not addresses
// are reported in `invalidos`.
QList<QHostAddress> enderecosPermitidos(const QString& configuracao, double idLinha,
                                        QStringList* invalidos = nullptr);

// A "Torfresma" line controller: it connects to the station's TCP server and sends each
// box already in the station reading's layout; after each box the station answers it.
class EntradaTorfresma final : public EntradaLinha {
public:
    explicit EntradaTorfresma(StationContext& contexto);
    ~EntradaTorfresma() override;

    rules::LeituraCaixa LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override;
    void Aguardando() override;
    void Sincronizar() override;
    // Any thread: stops listening and drops the controller's connections, once.
    void Desconectar() override;
    // Any thread: stops listening, once; the controller's open connections are handed to
    // the station's template, where the next run's server takes them over (the stop
    // transition closes what is left there).
    void Suspender() override;

    // Any thread, never waits: sends the answer about the box just handled ("200:
    // Transação OK" or "400: " + the error text) on the connection its reading came from,
    // one byte per character in the system code page (Latin-1). A connection that closed
    // in between gets nothing (logged); no other connection ever gets it.
    void ResponderControlador(const QString& resposta) override;

    // Main thread: starts listening; a port that cannot be opened is reported to the
    // operator and the creation goes on.
    void Escutar(const ConfiguracaoTorfresma& configuracao);
    QTcpServer* ssServerAutomatizacao() const { return ssServerAutomatizacao_; }

private:
    StationContext& contexto_;
    DispositivosExecucao dispositivos_;
    QTcpServer* ssServerAutomatizacao_ = nullptr;
    std::atomic<bool> desconectada_{false};
    // The connection of the reading taken last (reading thread only).
    quint64 conexaoAtual_ = 0;
};

std::unique_ptr<EntradaTorfresma> criarEntradaTorfresma(StationContext& contexto,
                                                        const ConfiguracaoTorfresma& configuracao);

} // namespace station
