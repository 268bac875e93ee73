// station_opc_sim: the "Asuan" conveyor controller behind its OPC server, for the demo and
// for tests that need it in another process. Options are listed in sim/README.md.
//
// It prints "ready <port>" on its first output line once it is listening.
#include "opc_conveyor_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Fills the simulator from the options, starts its serving thread and then waits in the event
// loop.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("OPC conveyor simulator"));
    cli.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("OPC server name."),
                                    QStringLiteral("name"),
                                    QStringLiteral("Demo.Esteira.Servidor"));
    const QCommandLineOption write(QStringLiteral("write-item"),
                                   QStringLiteral("Station-ready item (DSR)."),
                                   QStringLiteral("name"), QStringLiteral("Esteira.Confirmacao"));
    const QCommandLineOption ident(QStringLiteral("ident-item"),
                                   QStringLiteral("Data-ready item (DTR)."), QStringLiteral("name"),
                                   QStringLiteral("Esteira.Identificador"));
    const QCommandLineOption read(QStringLiteral("read-item"),
                                  QStringLiteral("Base name of the 32 data items."),
                                  QStringLiteral("name"), QStringLiteral("Esteira.Leitura"));
    // Each --box adds one reading, and they are presented in the order given.
    const QCommandLineOption box(QStringLiteral("box"),
                                 QStringLiteral("A station reading to present (repeatable)."),
                                 QStringLiteral("reading"));
    const QCommandLineOption repeat(QStringLiteral("repeat"),
                                    QStringLiteral("Present the boxes again and again."));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("Least milliseconds between boxes."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption fault(
        QStringLiteral("fault"), QStringLiteral("garbage, silence, disconnect, duplicate or slow."),
        QStringLiteral("name"), QStringLiteral("none"));
    const QCommandLineOption slow(QStringLiteral("slow-ms"),
                                  QStringLiteral("Delay of every answer with --fault slow."),
                                  QStringLiteral("ms"), QStringLiteral("200"));
    // The options must be known to the parser before process() runs, which ends the program on
    // --help or an unknown option.
    cli.addOptions({port, server, write, ident, read, box, repeat, interval, fault, slow});
    cli.process(app);

    // The names go in through the constructor because the simulator builds its item table there.
    sim::OpcConveyorConfig config;
    config.serverName = cli.value(server).toStdString();
    config.tagWrite = cli.value(write).toStdString();
    config.tagIdent = cli.value(ident).toStdString();
    config.tagRead = cli.value(read).toStdString();
    sim::OpcConveyorSimulator conveyor(config);
    // Nothing is shown yet although the boxes are queued before listen(): the station-ready item
    // starts at 0, and the first box waits until it becomes 1.
    for (const QString& reading : cli.values(box))
        conveyor.queueBox(reading.toStdString());
    conveyor.setRepeat(cli.isSet(repeat));
    // Text that is no number gives 0, which means no pause between boxes.
    conveyor.setIntervalMs(cli.value(interval).toInt());
    // The names must be in lower case here, and an unknown one means no fault.
    conveyor.setFault(sim::OpcConveyorSimulator::faultFromName(cli.value(fault).toStdString()));
    conveyor.setSlowMs(cli.value(slow).toInt());
    // listen() starts the serving thread, so the settings above are complete before the first
    // client can connect. Port 0 asks for any free port.
    if (!conveyor.listen(quint16(cli.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen on port " << cli.value(port) << '\n';
        return 1;
    }
    // Asks the simulator for the port, since the option may have been 0. Qt::endl flushes, so a
    // process waiting for this line can go on at once.
    QTextStream(stdout) << "ready " << conveyor.port() << Qt::endl;
    // Requests are answered on the simulator's own thread; the event loop only keeps the process
    // alive.
    const int code = app.exec();
    // Joins the serving thread before the result is returned. The destructor calls stop() again,
    // which then finds nothing left to do.
    conveyor.stop();
    return code;
}
