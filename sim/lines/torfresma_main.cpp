// station_torfresma_sim: a "Torfresma" line controller for the demo and for tests that
// need it in another process. It connects to the station's server (again whenever the
// connection is lost) and sends one box per interval in the station reading's layout,
// pre-labels <first>, <first>+1 ... in turn; it prints every answer of the station.
//
//   station_torfresma_sim --port 9302 [--host 127.0.0.1] [--interval 3000]
//                         [--first 3000000001] [--count 50] [--product 100102] [--pieces 10]
//                         [--grams 12500] [--light 0]
//                         [--fault garbage|silence|disconnect|duplicate|slow]
//
// It prints "ready" at once, then one line per box sent and per answer received.
#include "torfresma_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Torfresma line controller simulator"));
    cli.addHelpOption();
    auto option = [&](const char* name, const char* help, const char* value, const char* def) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
                             QString::fromLatin1(value), QString::fromLatin1(def));
        cli.addOption(o);
        return o;
    };
    const auto host = option("host", "Address of the station.", "host", "127.0.0.1");
    const auto port = option("port", "TCP port of the station.", "port", "9302");
    const auto interval = option("interval", "Milliseconds between boxes.", "ms", "3000");
    const auto first = option("first", "First pre-label number.", "n", "3000000001");
    const auto count = option("count", "How many pre-labels before starting over.", "n", "50");
    const auto product = option("product", "Product code.", "code", "100102");
    const auto pieces = option("pieces", "Piece count.", "n", "10");
    const auto grams = option("grams", "Weight in grams.", "g", "12500");
    const auto light = option("light", "Every n-th box weighs half as much (0: never).", "n", "0");
    const auto fault = option("fault", "Fault to simulate.", "name", "none");
    cli.process(app);

    QTextStream out(stdout);
    sim::TorfresmaSimulator controller;
    controller.setFault(sim::lineFaultFromName(cli.value(fault)));
    QObject::connect(&controller, &sim::TorfresmaSimulator::connected,
                     [&] { out << "connected" << Qt::endl; });
    qsizetype shown = 0;
    QObject::connect(&controller, &sim::TorfresmaSimulator::answerReceived, [&] {
        const QStringList answers = controller.answers();
        for (; shown < answers.size(); ++shown)
            out << "answer " << answers.at(shown) << Qt::endl;
    });
    controller.connectTo(cli.value(host), quint16(cli.value(port).toUInt()));
    out << "ready" << Qt::endl;

    const qint64 firstNumber = cli.value(first).toLongLong();
    const int total = qMax(1, cli.value(count).toInt());
    const int lightEvery = cli.value(light).toInt();
    int box = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!controller.isConnected())
            return;
        ++box;
        const qint64 weight = cli.value(grams).toLongLong();
        const bool isLight = lightEvery > 0 && box % lightEvery == 0;
        const QByteArray reading = sim::TorfresmaSimulator::stationReading(
            cli.value(product).toLongLong(), firstNumber + (box - 1) % total,
            cli.value(pieces).toInt(), isLight ? weight / 2 : weight);
        controller.present(reading);
        out << "box " << QString::fromLatin1(reading) << Qt::endl;
    });
    timer.start(qMax(1, cli.value(interval).toInt()));
    return app.exec();
}
