// station_aplipack_sim: an "Aplipack" line controller for the demo and for tests that need
// it in another process. It listens on 127.0.0.1 and presents one box per interval to the
// stations connected to it, pre-labels <prefix>000001, <prefix>000002 ... in turn.
//
//   station_aplipack_sim --port 9301 [--interval 3000] [--prefix A] [--first 1] [--count 50]
//                        [--product 100102] [--pieces 10] [--weight 12.5] [--no-read 0]
//                        [--fault garbage|silence|disconnect|duplicate|slow]
//
// It prints "ready <port>" once it listens, then one line per message sent.
#include "aplipack_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

// Sets up the controller from the options, then lets a timer present the boxes until the process
// ends.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Aplipack line controller simulator"));
    cli.addHelpOption();
    // Adds an option and returns it, so its value can be looked up later by the object instead of
    // by its name.
    auto option = [&](const char* name, const char* help, const char* value, const char* def) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
                             QString::fromLatin1(value), QString::fromLatin1(def));
        cli.addOption(o);
        return o;
    };
    const auto port = option("port", "TCP port (0: any free port).", "port", "9301");
    const auto interval = option("interval", "Milliseconds between boxes.", "ms", "3000");
    // One character plus six digits fills the seven places of the identifier. With a longer prefix
    // message() cuts off the last digits: "AB" and 1 would give "AB00000".
    const auto prefix = option("prefix", "First character of the identifiers.", "text", "A");
    const auto first = option("first", "Number of the first identifier.", "n", "1");
    const auto count = option("count", "How many identifiers before starting over.", "n", "50");
    const auto product = option("product", "Product code.", "code", "100102");
    const auto pieces = option("pieces", "Piece count.", "n", "10");
    const auto weight = option("weight", "Weight in kg.", "kg", "12.5");
    const auto noRead = option("no-read", "Every n-th box is unread (0: never).", "n", "0");
    const auto fault = option("fault", "Fault to simulate.", "name", "none");
    // Ends the process itself on --help or an unknown option, so the code below sees parsed
    // options only.
    cli.process(app);

    sim::AplipackSimulator controller;
    controller.setFault(sim::lineFaultFromName(cli.value(fault)));
    // Text that is no number gives 0, which means any free port.
    if (!controller.listen(QHostAddress::LocalHost, quint16(cli.value(port).toUInt()))) {
        QTextStream(stderr) << "cannot listen on port " << cli.value(port) << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // Prints the port really in use, which differs from the option when that is 0. Qt::endl
    // flushes, so a process waiting for this line gets it at once.
    out << "ready " << controller.port() << Qt::endl;

    const int firstNumber = cli.value(first).toInt();
    // At least 1, because the box number is taken modulo this value.
    const int total = qMax(1, cli.value(count).toInt());
    const int noReadEvery = cli.value(noRead).toInt();
    // Padded with zeros here, since message() would fill up with blanks: "102" becomes "000102",
    // and 10 pieces become "010".
    const QByteArray productCode = cli.value(product).toLatin1().rightJustified(6, '0');
    const QByteArray piecesField = cli.value(pieces).toLatin1().rightJustified(3, '0');
    const QByteArray weightText = sim::AplipackSimulator::weightText(cli.value(weight).toDouble());
    int box = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // With --first 1 and --count 50 the numbers run from 1 to 50 and then start again at 1.
        const int n = firstNumber + box % total;
        // Counted up before the unread test, so --no-read 3 hits the third and sixth box, not the
        // first. An unread box still uses up its number: A000002 is followed by A000004.
        ++box;
        const QByteArray message =
            noReadEvery > 0 && box % noReadEvery == 0
                ? sim::AplipackSimulator::noRead(productCode)
                : sim::AplipackSimulator::message(cli.value(prefix).toLatin1() +
                                                      QByteArray::number(n).rightJustified(6, '0'),
                                                  productCode, piecesField, weightText);
        controller.present(message);
        // Shows the message handed to present(), even when the fault sends something else or
        // nothing.
        out << "box " << QString::fromLatin1(message.trimmed()) << " to "
            << controller.clientCount() << " station(s)" << Qt::endl;
    });
    // The first box comes after one full interval, which leaves stations time to connect.
    timer.start(qMax(1, cli.value(interval).toInt()));
    return app.exec();
}
