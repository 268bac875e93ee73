// A raw ZPL label printer on a TCP port, for the demo, the tests' print queue and by hand.

#include "printer_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Exits with 2 for an unknown fault name and 1 when the port cannot be bound; otherwise the event
// loop's result is the exit code. Connections are served only once app.exec() runs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Raw ZPL printer simulator."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("TCP port on 127.0.0.1 (0: any free one)."),
                                        QStringLiteral("n"), QStringLiteral("9100"));
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Folder where every job is written."),
                                       QStringLiteral("folder"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("none, refuse, close, slow, paper-out, pause or head-open."),
        QStringLiteral("fault"), QStringLiteral("none"));
    parser.addOptions({portOption, dirOption, faultOption});
    // Handles --help and unknown options by ending the process itself, so the code below sees only
    // options declared above.
    parser.process(app);

    QTextStream out(stdout);
    sim::PrinterSimulator printer;
    sim::PrinterSimulator::Fault fault{};
    if (!sim::parsePrinterFault(parser.value(faultOption), fault)) {
        QTextStream(stderr) << "station_printer_sim: unknown fault " << parser.value(faultOption)
                            << "\n";
        return 2;
    }
    // Fault and folder are set before the port opens, so the first connection already meets them.
    printer.setFault(fault);
    printer.setFolder(parser.value(dirOption));
    if (!printer.listen(QHostAddress::LocalHost, quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "station_printer_sim: cannot listen on port "
                            << parser.value(portOption) << "\n";
        return 1;
    }
    // Printed only after listen(), because with port 0 the number is not known earlier. Qt::endl
    // flushes, so a process reading this through a pipe gets the line at once.
    out << "ready " << printer.port() << Qt::endl;
    // The lambda holds a reference to out, which is declared before printer and therefore outlives
    // it.
    QObject::connect(&printer, &sim::PrinterSimulator::jobReceived, [&out](const QByteArray& job) {
        out << "job " << job.size() << " bytes" << Qt::endl;
    });
    return app.exec();
}
