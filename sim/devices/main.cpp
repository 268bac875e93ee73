// station_scale_sim: a scale for the demo and for tests that need it in another process.
//
//   station_scale_sim --pty                 make a pseudo-terminal and print its path
//   station_scale_sim --serial /dev/ttyUSB0 use a serial device (or the path of a pty)
//   station_scale_sim --tcp 4001            listen on 127.0.0.1:4001 (0: any free port)
//   options: --weight 12.5 --unstable --format fixed|bracketed|sequence --stx
//            --interval 100 --answer --fault garbage|silence|disconnect|slow|duplicate
//
// It prints "ready <path or port>" on its first output line once it is sending.
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "tcp_scale_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSerialPort>
#include <QTextStream>
#include <algorithm>

// Turns the options into a configured scale, attaches it to a single line and runs the event loop.
// Exit code 1 means the line could not be opened, 2 that none was chosen.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Scale simulator"));
    cli.addHelpOption();
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Make a pseudo-terminal."));
    const QCommandLineOption serial(QStringLiteral("serial"), QStringLiteral("Serial device."),
                                    QStringLiteral("path"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("TCP port."),
                                 QStringLiteral("port"));
    const QCommandLineOption weight(QStringLiteral("weight"), QStringLiteral("Weight in kg."),
                                    QStringLiteral("kg"), QStringLiteral("12.5"));
    const QCommandLineOption unstable(QStringLiteral("unstable"),
                                      QStringLiteral("Report an unstable weight."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("fixed, bracketed or sequence."),
                                    QStringLiteral("kind"), QStringLiteral("fixed"));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("Milliseconds between frames."),
                                      QStringLiteral("ms"), QStringLiteral("100"));
    const QCommandLineOption answer(QStringLiteral("answer"),
                                    QStringLiteral("Send a frame only when asked."));
    const QCommandLineOption fault(QStringLiteral("fault"), QStringLiteral("Fault to simulate."),
                                   QStringLiteral("name"), QStringLiteral("none"));
    const QCommandLineOption stx(QStringLiteral("stx"),
                                 QStringLiteral("Frame each reading with STX and ETX."));
    const QCommandLineOption digits(QStringLiteral("digits"),
                                    QStringLiteral("Weight digits of a fixed frame (3 decimals)."),
                                    QStringLiteral("n"), QStringLiteral("6"));
    const QCommandLineOption end(
        QStringLiteral("end"),
        QStringLiteral("Text after the weight, with \\r, \\n and \\x03 (default: LF, or ETX "
                       "with --stx)."),
        QStringLiteral("text"));
    cli.addOptions(
        {pty, serial, tcp, weight, unstable, format, interval, answer, fault, stx, digits, end});
    // Ends the process itself for --help or an unknown option, so the code below sees only options
    // that were parsed.
    cli.process(app);

    QTextStream out(stdout);
    // Declared after app and so destroyed before it: the pseudo-terminal or serial port, being a
    // child of app, outlives the scale that uses it.
    sim::ScaleSimulator scale;
    sim::ScaleFrameFormat frameFormat;
    // Case does not matter. "fixed" and unknown names both leave the frame format's default kind
    // in place.
    const QString kind = cli.value(format).toLower();
    if (kind == u"bracketed")
        frameFormat.kind = sim::ScaleFrameFormat::Kind::Bracketed;
    else if (kind == u"sequence")
        frameFormat.kind = sim::ScaleFrameFormat::Kind::Sequence;
    // Must come before --end, which replaces only the suffix: --stx with --end '\r\n' keeps the
    // STX in front and closes the frame with CR LF instead of ETX.
    if (cli.isSet(stx)) {
        frameFormat.prefix = "\x02";
        frameFormat.suffix = "\x03";
    }
    // Text that is no number converts to 0 and is raised to 1; 20 is lowered to 12.
    frameFormat.weightDigits = std::clamp(cli.value(digits).toInt(), 1, 12);
    if (cli.isSet(end)) {
        // The shell hands over the escapes as typed, so the four characters \r\n become two bytes
        // here. Other escapes stay as they are. An empty --end still counts as set and removes the
        // suffix.
        QByteArray texto = cli.value(end).toLatin1();
        texto.replace("\\r", "\r").replace("\\n", "\n").replace("\\x03", "\x03");
        frameFormat.suffix = texto;
    }
    scale.setFormat(frameFormat);
    scale.setReading(cli.value(weight).toDouble(), !cli.isSet(unstable));
    scale.setIntervalMs(cli.value(interval).toInt());
    scale.setAnswerMode(cli.isSet(answer));
    scale.setFault(sim::ScaleSimulator::faultFromName(cli.value(fault)));

    QString where;
    // Only one line is used. If several are given, --pty wins over --serial, and --serial over
    // --tcp.
    if (cli.isSet(pty)) {
        auto* line = new sim::PseudoTerminal(&app);
        if (!line->isValid()) {
            QTextStream(stderr) << "no pseudo-terminal: " << line->errorString() << '\n';
            return 1;
        }
        scale.addLine(line);
        where = line->devicePath();
    } else if (cli.isSet(serial)) {
        auto* port = new QSerialPort(cli.value(serial), &app);
        if (!port->open(QIODevice::ReadWrite)) {
            QTextStream(stderr) << "cannot open " << cli.value(serial) << ": "
                                << port->errorString() << '\n';
            return 1;
        }
        scale.addLine(port);
        where = cli.value(serial);
    } else if (cli.isSet(tcp)) {
        // With port 0 the system picks a free one, which is why the ready line reports
        // server->port() and not the option's text.
        auto* server = new sim::TcpScaleServer(&scale, &app);
        if (!server->listen(QHostAddress::LocalHost, quint16(cli.value(tcp).toUInt()))) {
            QTextStream(stderr) << "cannot listen on port " << cli.value(tcp) << '\n';
            return 1;
        }
        where = QString::number(server->port());
    } else {
        // Prints the help and exits with code 2, so the scale is not started without a line.
        cli.showHelp(2);
    }
    // Started before the ready line is printed, so a test that waits for that line finds the scale
    // running. Qt::endl also flushes, without which the text could sit in the buffer when stdout
    // is a pipe.
    scale.start();
    out << "ready " << where << Qt::endl;
    return app.exec();
}
