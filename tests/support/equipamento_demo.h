#pragma once

#include "pseudo_terminal.h"
#include "reader_simulator.h"
#include "scale_simulator.h"

#include <QString>
#include <QTimer>

// For tests that link the device simulators (station_sim_devices).
namespace testing_support {

// The demo plant's scale: STX, the stability mark, seven digits with three implied
// decimals, "kg", CR LF, and ETX on a serial line (not on TCP); a stable `quilos` every
// 50 ms once started.
inline void configurarBalancaDemo(sim::ScaleSimulator& balanca, double quilos, bool serial = true) {
    sim::ScaleFrameFormat formato;
    formato.prefix = "\x02";
    formato.suffix = serial ? "kg\r\n\x03" : "kg\r\n";
    formato.weightDigits = 7;
    balanca.setFormat(formato);
    balanca.setReading(quilos, true);
    balanca.setIntervalMs(50);
}

// Line 5's workstation equipment (ESTACAO-DEMO-5) on pseudo-terminals: the scale on COM5
// showing `quilos`, and the reader on COM6 scanning `pacote` every 200 ms.
struct EquipamentoLinha5 {
    EquipamentoLinha5(double quilos, const QByteArray& pacote) {
        configurarBalancaDemo(balanca, quilos);
        balanca.addLine(&linhaBalanca);
        balanca.start();
        QObject::connect(&leituras, &QTimer::timeout, [this, pacote] { leitor.scan(pacote); });
        leituras.start(200);
    }
    bool valido() const { return linhaBalanca.isValid() && linhaLeitor.isValid(); }
    // The port map that points the workstation's ports at the simulators.
    QString mapaPortas() const {
        return "COM5=" + linhaBalanca.devicePath() + ";COM6=" + linhaLeitor.devicePath();
    }

    sim::PseudoTerminal linhaBalanca;
    sim::PseudoTerminal linhaLeitor;
    sim::ScaleSimulator balanca;
    sim::ReaderSimulator leitor{&linhaLeitor};
    QTimer leituras;
};

} // namespace testing_support
