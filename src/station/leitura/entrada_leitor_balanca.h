#pragma once

#include "devices/balanca.h"
#include "devices/parametrizacao_periferico.h"
#include "station/leitura/dispositivos_execucao.h"
#include "station/leitura/entrada_linha.h"

#include <QList>
#include <atomic>
#include <memory>

class QTcpSocket;

namespace devices {
class PacketSplitter;
class SerialPort;
} // namespace devices

namespace station {

class StationContext;
struct ConsultasThread;

// What the serial reader and scale need from the line: the company whose peripheral
// parameters belong to this workstation.
struct ConfiguracaoLeitorBalanca {
    qint32 codigoEmpresa = 0;
};

// A plain station: a serial pre-label reader and a scale on a serial line or TCP. The
// reader's 25-character packet is the first part of the station reading; the scale is
// read for the line's weighing window and the weight in grams is appended.
class EntradaLeitorBalanca final : public EntradaLinha {
public:
    EntradaLeitorBalanca(StationContext& contexto, ConsultasThread& consultas,
                         CamposLeitura& campos);
    ~EntradaLeitorBalanca() override;

    rules::LeituraCaixa LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override;
    void Aguardando() override;
    void Sincronizar() override;
    // Any thread: ends a weighing and closes the reader and scale devices, once.
    void Desconectar() override;

    // One scale frame while a weighing is active: the weight in kilograms as a number
    // text (also in campos.Peso_Gravar), whether the scale called it stable or not;
    // empty when no weighing is active. Waits the item's TempoEspera first (cut short only
    // by an interruption of the run).
    QString LeituraGenerica(CamposLeitura& campos, const QString& frame);

    // Creation steps (main thread), in the order VerificarPerifericos runs them.
    // Raises CriacaoCancelada after the warning when the station has no scale.
    void VerificarPerifericos(const ConfiguracaoLeitorBalanca& configuracao);
    void CriaListaBalanca();
    void SetarConfiguracaoLeitor();
    void SetarConfiguracaoBalancaGenerica();
    void SetarConfiguracaoBalanca();

    // One port object per distinct scale port of the station, in port order.
    QObject* ListaDeBalanca(int indice) const;
    int quantidadeBalancas() const { return int(FListaDeBalanca.size()); }

    const devices::TParametrizacaoPeriferico& parametroPeriferico() const {
        return parametroPeriferico_;
    }
    const devices::TBalanca& objBalanca() const { return objBalanca_; }
    devices::SerialPort* ComPortLeitor() const { return ComPortLeitor_; }
    QObject* ComPortBalanca() const { return ComPortBalanca_; }
    QTcpSocket* ssClientBalanca() const { return ssClientBalanca_; }

private:
    bool balancaDeRede() const;
    // The weighing of step 4: the weight text of the last frame parsed when the window
    // closed (or the run was interrupted); empty when none was.
    QString pesar(CamposLeitura& campos);
    QString proximoQuadro();
    void limparPortasSeriais();

    StationContext& contexto_;
    ConsultasThread& consultas_;
    CamposLeitura& campos_;
    DispositivosExecucao dispositivos_;
    qint32 codigoEmpresa_ = 0;

    devices::SerialPort* ComPortLeitor_ = nullptr;
    devices::PacketSplitter* DataPacketLeitor_ = nullptr;
    QObject* ComPortBalanca_ = nullptr;
    devices::PacketSplitter* DataPacketBalanca_ = nullptr;
    QTcpSocket* ssClientBalanca_ = nullptr;
    QList<QObject*> FListaDeBalanca;
    bool listaCriada_ = false;

    devices::TBalanca objBalanca_;
    devices::TParametrizacaoPeriferico parametroPeriferico_;
    bool parametrizado_ = false;
    std::atomic<bool> desconectada_{false};
};

// The serial reader and scale of a run, created and opened in the main thread as the
// station's creation does it.
std::unique_ptr<EntradaLeitorBalanca>
criarEntradaLeitorBalanca(StationContext& contexto, ConsultasThread& consultas,
                          CamposLeitura& campos, const ConfiguracaoLeitorBalanca& configuracao);

} // namespace station
