#pragma once

#include "station/leitura/dispositivos_execucao.h"
#include "station/leitura/entrada_linha.h"

#include <QString>
#include <atomic>
#include <memory>

class QTcpServer;

namespace station {

class StationContext;

// Where the station listens for the "Torfresma" controller: port_automatizacao of the
// line.
struct ConfiguracaoTorfresma {
    qint32 porta = 0;
};

// A "Torfresma" line controller: it connects to the station's TCP server and sends each
// box already in the station reading's layout; after each box the station answers it.
class EntradaTorfresma final : public EntradaLinha {
public:
    explicit EntradaTorfresma(StationContext& contexto);
    ~EntradaTorfresma() override;

    QString LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override;
    void Aguardando() override;
    void Sincronizar() override;
    // Any thread: stops listening and drops the controller's connections, once.
    void Desconectar() override;

    // Any thread, never waits: sends the answer about the box just handled ("200:
    // Transação OK" or "400: " + the error text) to the first connected client, one byte
    // per character in the system code page (Latin-1).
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
};

std::unique_ptr<EntradaTorfresma> criarEntradaTorfresma(StationContext& contexto,
                                                        const ConfiguracaoTorfresma& configuracao);

} // namespace station
