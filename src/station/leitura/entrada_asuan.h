#pragma once

#include "station/leitura/entrada_linha.h"
#include "station/opc/cliente_opc.h"

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace station {

class StationContext;
struct ConsultasThread;

namespace opc {
class ConexaoOpc;
}

// The line input of an "Asuan" conveyor: the controller presents a box as 32 character
// codes in its OPC data items and raises the data-ready item; the station polls that item,
// reads the codes, and answers through the ready item (the handshake of Aguardando and
// Sincronizar).
class EntradaAsuan final : public EntradaLinha {
public:
    // Pause before the next poll when no box was waiting; a stop ends it at once.
    static constexpr std::chrono::milliseconds pausaSemCaixa{50};
    // Pause after a poll that failed, so that a controller that is gone costs neither CPU
    // nor a flood of production-log rows.
    static constexpr std::chrono::milliseconds pausaAposFalha{1000};

    EntradaAsuan(StationContext& contexto, std::unique_ptr<opc::ConexaoOpc> conexao);
    ~EntradaAsuan() override;

    rules::LeituraCaixa LeituraEquipamento(std::stop_token parada, CamposLeitura& campos) override;
    void Aguardando() override;
    void Sincronizar() override;
    void Desconectar() override;
    void EscreverItem(int numero, const QString& texto) override;

    opc::ConexaoOpc& conexao() const { return *conexao_; }

private:
    QString consultar(CamposLeitura& campos);
    void escrever(int numero, const QString& texto);

    StationContext& contexto_;
    std::unique_ptr<opc::ConexaoOpc> conexao_;
    // Reading thread only: the pause owed before the next poll.
    std::chrono::milliseconds pausaPendente_{0};
};

// The character a data item's value stands for: an integer read as the plant's programs
// read integers (leading blanks, a sign, decimal digits or "$"/"0x" hexadecimal), within
// the 16-bit character range; nothing when the value is not such a number.
std::optional<QChar> caractereDoCodigo(const QString& valor);

// Creates the input of an "Asuan" line in the main thread and runs its OPC set-up with the
// library from pastaBiblioteca (the host program's folder). The set-up's failures are
// recorded (campos.vERRO, the context's flags, production-log rows) and the input is
// returned all the same. Without a factory the library is loaded from the folder.
std::unique_ptr<EntradaLinha> criarEntradaAsuan(StationContext& contexto,
                                                ConsultasThread& consultas, CamposLeitura& campos,
                                                const QString& pastaBiblioteca,
                                                opc::FabricaClienteOpc fabrica = {});

} // namespace station
