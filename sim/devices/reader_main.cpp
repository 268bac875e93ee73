// A serial pre-label reader on a pseudo-terminal (or a serial device), scanning one box's
// pre-label at a fixed interval, for the demo or by hand.

#include "pseudo_terminal.h"
#include "reader_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>

// Opens the line, then lets a timer build and send one scan per interval until the process is
// stopped. The timer's handler uses main's local variables by reference, which works because they
// live until exec() returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Serial pre-label reader simulator."));
    cli.addHelpOption();
    // Registers an option that takes a value and returns it, so the same object can later be
    // passed to cli.value().
    auto option = [&cli](const char* name, const char* help, const char* value,
                         const char* standard) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromLatin1(help),
                             QString::fromLatin1(value), QString::fromLatin1(standard));
        cli.addOption(o);
        return o;
    };
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Make a pseudo-terminal."));
    cli.addOption(pty);
    const auto serial =
        option("serial", "Serial device instead of a pseudo-terminal.", "device", "");
    const auto interval = option("interval", "Milliseconds between scans.", "ms", "5000");
    const auto first = option("first", "First pre-label number.", "n", "1000000005");
    const auto count = option("count", "How many pre-labels before starting over.", "n", "40");
    const auto product = option("product", "Product code.", "code", "1001");
    const auto pieces = option("pieces", "Piece count.", "n", "10");
    const auto other =
        option("other-product", "Product code read instead on every n-th scan (--other-every).",
               "code", "");
    const auto otherEvery = option("other-every", "How often the other product is read.", "n", "0");
    cli.process(app);

    QTextStream out(stdout);
    QIODevice* line = nullptr;
    sim::PseudoTerminal terminal;
    QSerialPort port;
    // A non-empty --serial selects the device; otherwise the pseudo-terminal made above is used.
    if (!cli.value(serial).isEmpty()) {
        port.setPortName(cli.value(serial));
        if (!port.open(QIODevice::ReadWrite)) {
            QTextStream(stderr) << "cannot open " << cli.value(serial) << '\n';
            return 1;
        }
        line = &port;
        out << "ready " << cli.value(serial) << Qt::endl;
    } else {
        if (!terminal.isValid()) {
            QTextStream(stderr) << "no pseudo-terminal: " << terminal.errorString() << '\n';
            return 1;
        }
        line = &terminal;
        out << "ready " << terminal.devicePath() << Qt::endl;
    }
    sim::ReaderSimulator reader(line);
    const qint64 primeiro = cli.value(first).toLongLong();
    // At least 1, because the handler divides by it: a count of 0 or text that is no number
    // repeats a single pre-label.
    const int quantos = std::max(1, cli.value(count).toInt());
    const int otherFrequency = cli.value(otherEvery).toInt();
    int n = 0;
    int scans = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++scans;
        // scans is raised first and so counts from 1: with --other-every 3, scans 3, 6 and 9 read
        // the other product. Zero or an empty other product turns this off.
        const bool readsOther =
            otherFrequency > 0 && !cli.value(other).isEmpty() && scans % otherFrequency == 0;
        // With the defaults the first text is "0000010011000000005E1 10%", 9 + 10 + 3 + 2 + 1
        // characters. Padding does not shorten, so a product of more than 9 digits or a piece
        // count above 99 makes the text longer than 25.
        const QString code = readsOther ? cli.value(other) : cli.value(product);
        // The reader's 25 characters: product, pre-label, temperature, line type, a blank,
        // pieces and a separator.
        const QByteArray texto =
            QByteArray::number(code.toLongLong()).rightJustified(9, '0') +
            QByteArray::number(primeiro + n).rightJustified(10, '0') + "E1 " +
            QByteArray::number(cli.value(pieces).toInt()).rightJustified(2, '0') + "%";
        reader.scan(texto);
        out << "scan " << texto << Qt::endl;
        // With 40 pre-labels the numbers run from 1000000005 to 1000000044 and then start over.
        // The scan counter is separate, so the rhythm of the other product does not restart with
        // them.
        n = (n + 1) % quantos;
    });
    // The first scan comes one full interval after the ready line, which leaves time to open the
    // port.
    timer.start(cli.value(interval).toInt());
    return app.exec();
}
