#pragma once

#include "station/leitura/dispositivos_execucao.h"
#include "station/leitura/entrada_linha.h"

#include <QString>
#include <atomic>
#include <memory>

class QTcpServer;

namespace station {

class StationContext;
struct ResultadoTurno;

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

    // Any thread, never waits: answers the controller about the box just handled, "200:
    // Transação OK" for a recorded box, "400: " + the error text for a rejected one.
    void Responder(const ResultadoTurno& resultado);
    // Any thread, never waits: sends a text to the first connected client, one byte per
    // character in the system code page (Latin-1).
    void Enviar(const QString& texto);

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

// "200: Transação OK", or "400: " followed by the error text.
QString respostaTorfresma(const ResultadoTurno& resultado);

} // namespace station
