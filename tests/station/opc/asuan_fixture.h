#pragma once

#include "opc_conveyor_simulator.h"
#include "platform/messages/operator_messages.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/entrada_asuan.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

namespace testing_support {

// The folder of the real "WTClient.DLL" built with the tests.
QString pastaWTClient();

// Operator messages kept instead of shown.
class MensagensGuardadas final : public platform::OperatorMessages {
public:
    struct Mensagem {
        Kind kind;
        QString titulo;
        QString texto;
    };
    void show(Kind kind, const QString& title, const QString& text) override {
        std::lock_guard trava(mutex);
        mensagens.push_back({kind, title, text});
    }
    std::mutex mutex;
    std::vector<Mensagem> mensagens;
};

// A station context on a copy of the demo plant with its "Asuan" line chosen in the window
// and the demo station's PLC parameters pointing at an OPC conveyor simulator.
class AsuanTest : public DatabaseTest {
protected:
    static constexpr double linhaAsuan = 1;

    void SetUp() override;
    void TearDown() override;

    // Sets a column of the demo station's PLC parameters (company 1).
    void definirParametroPLC(const QString& coluna, const QString& valor);
    // Runs the creation as the reading thread's creation does, with the real library
    // (or the folder given) unless a factory is given.
    std::unique_ptr<station::EntradaLinha> criar(const QString& pasta = pastaWTClient(),
                                                 station::opc::FabricaClienteOpc fabrica = {});
    // Polls as the cycle does until a reading or an error comes (or the time-out).
    QString proximaLeitura(station::EntradaLinha& entrada, int tentativas = 200);
    // The cycle's part of a reading taken: acknowledge, keep it, ask for the next box.
    void tomar(station::EntradaLinha& entrada, const QString& leitura);

    // The production-log rows written since SetUp: "<line>|<message>".
    QStringList novasLinhasProducao();
    // The monitor lines since the last call, without their time stamps.
    QStringList monitor();

    std::shared_ptr<station::StationContext> contexto;
    station::ConsultasThread consultas{testing_support::conexaoSuite()};
    station::CamposLeitura campos;
    std::unique_ptr<sim::OpcConveyorSimulator> esteira;
    MensagensGuardadas mensagens;

private:
    QString chaveInicial_;
    QStringList monitor_;
    platform::OperatorMessages* mensagensAnteriores_ = nullptr;
};

} // namespace testing_support
