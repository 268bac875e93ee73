#pragma once

#include "station/leitura/dispositivos_execucao.h"
#include "station/leitura/entrada_linha.h"

#include <QString>
#include <atomic>
#include <memory>

class QTcpSocket;

namespace station {

class StationContext;
struct ConsultasThread;

// Where the "Aplipack" controller listens: host_automatizacao and port_automatizacao of
// the line (of the first "Aplipack" line when the pseudo-line "TODAS" is chosen).
struct ConfiguracaoAplipack {
    QString host;
    qint32 porta = 0;
};

// An "Aplipack" line controller, reached as a TCP client. Each new controller message
// names the box's pre-label (alphanumeric), product, pieces and weight; the station
// finds the pre-label and its line and composes the station reading.
class EntradaAplipack final : public EntradaLinha {
public:
    EntradaAplipack(StationContext& contexto, ConsultasThread& consultas);
    ~EntradaAplipack() override;

    rules::LeituraCaixa LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override;
    void Aguardando() override;
    void Sincronizar() override;
    // Any thread: closes the client socket, once.
    void Desconectar() override;

    // Main thread: connects to the controller; a controller that cannot be reached is
    // reported to the operator and the creation goes on.
    void Conectar(const ConfiguracaoAplipack& configuracao);
    QTcpSocket* ssClientAutomatizacao() const { return ssClientAutomatizacao_; }

private:
    // Step 5 for a message without an error: the look-ups and the reading made of the
    // message's values; nothing (and campos.vERRO set) when one is missing.
    std::optional<rules::LeituraCaixa> lerValores(const QString& mensagem, CamposLeitura& campos);

    StationContext& contexto_;
    ConsultasThread& consultas_;
    DispositivosExecucao dispositivos_;
    QTcpSocket* ssClientAutomatizacao_ = nullptr;
    std::atomic<bool> desconectada_{false};
};

std::unique_ptr<EntradaAplipack> criarEntradaAplipack(StationContext& contexto,
                                                      ConsultasThread& consultas,
                                                      const ConfiguracaoAplipack& configuracao);

// "Não foi possível abrir a porta de comunicação "" + the failure: a line controller's
// socket could not be opened.
QString mensagemFalhaAberturaSocket(const QString& falha);

} // namespace station
