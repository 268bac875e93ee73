#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

namespace library {
class Servicos;
}

namespace station {

class FabricaEquipamentos;

// One device of a line's self-test: the first sign it gave within the time limit, or why
// none came.
struct DispositivoAutoteste {
    QString dispositivo; // "Leitor", "Balança", "Controlador Aplipack", ...
    QString tipo;        // how it is reached: "serial", "TCP cliente", "OPC", "ZPL" ...
    QString onde;        // port name and device, address, server or label destination
    bool passou = false;
    QString detalhe;
    // Milliseconds from the start of the wait to the first sign; -1 when none came.
    qint64 msPrimeiroSinal = -1;
};

struct ResultadoAutoteste {
    // False: the session may not run the line (or it does not exist); nothing was opened.
    bool linhaEncontrada = false;
    QString estacao;
    double idLinhaProducao = 0;
    QString descricaoLinha;
    QString equipamento;
    QDateTime inicio;
    std::chrono::milliseconds prazo{0};
    // The line's devices in the order they are opened, then the label printer.
    std::vector<DispositivoAutoteste> dispositivos;
    // Operator messages raised while the devices were opened (shown nowhere else).
    QStringList avisos;

    bool passou() const;
    // 0 when every device passed, 1 when one failed, 2 for a line not found.
    int codigoSaida() const;
};

struct OpcoesAutoteste {
    double idLinhaProducao = 0;
    // Empty: the workstation's name, as the station window shows it.
    QString estacao;
    // How long each device has to give its first sign.
    std::chrono::milliseconds prazo{std::chrono::seconds(30)};
    // The makers of the line inputs; null: the installation's.
    const FabricaEquipamentos* equipamentos = nullptr;
    // Where the OPC client library is; empty: the host program's folder.
    QString pastaBibliotecaOpc;
};

// Commissioning check of a line (main thread): opens each device of the line's equipment as
// a station run opens it, waits up to the time limit for one sign of each (the scale: one
// weight the parser read; the reader: one packet; an "Aplipack" controller: the connection
// made; a "Torfresma" controller: a connection accepted; the conveyor: its handshake item
// read), closes them, and sends a commissioning label (station, line, devices, time) to the
// station's label printer as a box label goes. Runs an event loop of its own meanwhile.
// Books nothing and writes no production-log row. Operator messages of the devices become
// `avisos` instead of message boxes.
ResultadoAutoteste executarAutoteste(library::Servicos& servicos, const OpcoesAutoteste& opcoes);

// The result as a table for a terminal: device, kind, where, result, detail, time to the
// first sign; then a summary line and the warnings.
QString tabelaAutoteste(const ResultadoAutoteste& resultado);

// The commissioning label: plain ZPL naming the station, the line, each device with its
// result, and the time.
QString etiquetaComissionamento(const ResultadoAutoteste& resultado, const QDateTime& quando);

// "0,42 s", or "-" when no sign came.
QString textoPrimeiroSinal(const DispositivoAutoteste& d);

} // namespace station
