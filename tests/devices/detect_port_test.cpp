/*
 * Runs the search for a scale's serial port from end to end, with a simulated scale on a
 * pseudo-terminal and the parameters in a test database. The parameters are loaded, the set-up
 * fails on the recorded port, and the detection then has to open the right one and write its name
 * back.
 */
#include "device_test_support.h"
#include "devices/parametrizacao_periferico.h"
#include "devices/port_names.h"
#include "devices/port_setup.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace devices;

namespace {

class ScaleDetection : public testing_support::DatabaseTest {
protected:
    // The mappings are set through free functions and outlive the test object, so they are cleared
    // here.
    void TearDown() override {
        clearPortMappings();
        DatabaseTest::TearDown();
    }
};

// The item says COM3, the scale was plugged into COM7: the recorded port is tried first,
// then COM1 upwards; the scale is found on COM7 and the item is updated.
TEST_F(ScaleDetection, ScaleOnAnotherPortIsFoundAndRecorded) {
    exec(QStringLiteral(
        "INSERT INTO norva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao, "
        "bits_segundos, bits_dados, bits_parada, paridade) VALUES (900, 1, 'ESTACAO-DETECCAO', "
        "9600, "
        "8, 1, 'Nenhum')"));
    // The item belongs to row 900, whose company and station match the load call below. The final
    // 1 is what allows the search.
    exec(QStringLiteral(
        "INSERT INTO norva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
        "id_parametro_balanca, padrao, comunicacao, porta, detectar_porta_serial) VALUES "
        "(901, 900, 1, 'S', 'COM3', 1)"));

    device_tests::ScopedTempFolder temp;
    device_tests::RecordedMessages messages;
    // The scale must keep sending while the detection holds up the test's own thread, so it lives
    // on another.
    device_tests::SimulatorThread simThread;
    auto* line = simThread.make<sim::PseudoTerminal>();
    auto* scale = simThread.make<sim::ScaleSimulator>();
    simThread.run([&] {
        scale->setIntervalMs(20);
        scale->addLine(line);
        scale->start();
    });
    // Every name first leads to a path that does not exist, which keeps the machine's real ports
    // out of the search. COM7 is mapped again afterwards and must come after the loop, which also
    // covers it.
    for (int n = 1; n <= 20; ++n)
        setPortMapping(QStringLiteral("COM%1").arg(n), QStringLiteral("/nonexistent/com%1").arg(n));
    setPortMapping(QStringLiteral("COM7"), line->devicePath());

    TParametrizacaoPeriferico p;
    CarregarParametrosPeriferico(testing_support::conexaoSuite(), 1,
                                 QStringLiteral("ESTACAO-DETECCAO"), 0, p);
    ASSERT_TRUE(p.Parametrizado);
    ASSERT_EQ(p.detectar_porta_serial, 1);

    SerialPort port;
    // COM3 leads nowhere, so this fails and leaves the one message expected at the end.
    EXPECT_FALSE(ConfigurarBalanca(&port, p, messages));
    DetectarPortaBalanca(testing_support::conexaoSuite(), p, port, messages);

    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.name(), QStringLiteral("COM7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT porta FROM norva_pcp.parametro_balanca_item "
                                    "WHERE id_parametro_balanca_item = 901")),
              QStringLiteral("COM7"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral(
                  "Porta de Comunicação parametrizada \"COM3\" não existe ou está indisponível.")})
        << "only the set-up complains; the detection found the scale";
}

} // namespace
