#pragma once

#include "devices/device_test_support.h"
#include "devices/port_names.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/entrada_linha.h"
#include "station/station_context.h"
#include "support/porta_reservada.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace line_input_tests {

// One acquisition running on a thread of its own, as on the reading thread, while the
// test's thread runs the event loop that the devices and the simulators live in.
class LeituraEmCurso {
public:
    LeituraEmCurso(station::EntradaLinha& entrada, station::CamposLeitura& campos)
        : campos_((campos.interrompido = false, campos))
        , resultado_(std::async(std::launch::async, [&entrada, &campos, t = parada_.get_token()] {
            return entrada.LeituraEquipamento(t, campos).texto;
        })) {}
    ~LeituraEmCurso() {
        // A test that failed half-way must not leave the acquisition blocked.
        campos_.interrompido = true;
        parada_.request_stop();
        if (resultado_.valid())
            resultado_.wait();
    }

    bool terminou() const {
        return resultado_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Runs the event loop until the acquisition returns (at most `ms`), then gives its
    // reading; rethrows what it raised.
    QString aguardar(int ms = 15000) {
        if (!QTest::qWaitFor([this] { return terminou(); }, ms)) {
            ADD_FAILURE() << "the acquisition did not return within " << ms << " ms";
            parada_.request_stop();
        }
        QString lido = resultado_.get();
        // What the acquisition queued to the main thread (emptying the serial ports'
        // buffers) runs before the test writes to the lines again.
        QCoreApplication::processEvents();
        return lido;
    }
    void parar() { parada_.request_stop(); }
    // The run must end now: a weighing in progress closes with what it has.
    void interromper(station::StationContext& contexto) {
        campos_.interrompido = true;
        contexto.acordarEsperas();
        parada_.request_stop();
    }

private:
    station::CamposLeitura& campos_;
    std::stop_source parada_;
    std::future<QString> resultado_;
};

// A TCP port nobody listens on, and nobody else is given, until this test listens on it.
inline quint16 portaLivre() {
    return testing_support::portaReservada();
}

// The demo plant, the station "ESTACAO-DEMO", a station context and the reading
// thread's queries and fields; operator messages are recorded, "PORT.INI" goes to a
// private folder.
class LineInputTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        devices::clearPortMappings();
        contexto = std::make_unique<station::StationContext>(testing_support::servicosSuite());
        contexto->setNomeEstacao(QStringLiteral("ESTACAO-DEMO"));
        consultas = std::make_unique<station::ConsultasThread>(testing_support::conexaoSuite());
    }
    void TearDown() override {
        devices::clearPortMappings();
        DatabaseTest::TearDown();
    }

    // Lets queued calls and device events of the main thread run for a while.
    static void processar(int ms) { QTest::qWait(ms); }

    device_tests::ScopedTempFolder temp;
    device_tests::RecordedMessages mensagens{testing_support::servicosSuite()};
    std::unique_ptr<station::StationContext> contexto;
    std::unique_ptr<station::ConsultasThread> consultas;
    station::CamposLeitura campos;
};

} // namespace line_input_tests
