// The stand-in for the suite's host program: it owns the database session, leaves the
// connection parameters for the library, loads the library by path and calls its
// entry points in the suite's order (DBSync, the station any number of times, LibExit).

#include "host_session.h"
#include "host_window.h"
#include "station_library.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>
#include <cstring>
#include <vector>

namespace {
// Searches the raw arguments, because the answer is needed before the application object exists
// and the parser works with that object. Index 0 is the program's path and is skipped.
bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}
} // namespace

// The modes are tested in a fixed order, and the first one set wins: replay, sync-only, capture,
// self-test, headless, then the window. With both --sync-only and --headless, for example, the
// program only syncs. The exit status is 2 when one of the checks below refuses the command line,
// 1 when an exception ends the run, and otherwise what the chosen mode or the event loop returns.
int main(int argc, char** argv) {
    // Without a window nobody can click a message away, and there may be no display: only
    // the window (the default, or --open) needs one.
    bool semJanela = false;
    // The help options are in the list because the application object is made before the parser
    // prints the help, and making it would fail without a display.
    for (const char* opcao : {"--headless", "--sync-only", "--capture-scale", "--replay-scale",
                              "--self-test", "--help", "-h", "--help-all", "-?"})
        semJanela = semJanela || hasArgument(argc, argv, opcao);
    // Values already set in the environment win; only unset or empty ones are filled in. Qt picks
    // its platform while the application object is built, so this has to come before that.
    if (semJanela) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("STATION_OPERATOR_MESSAGES"))
            qputenv("STATION_OPERATOR_MESSAGES", "log");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("station_host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loads the station library on a database session."));
    parser.addHelpOption();
    const QCommandLineOption libraryOption(QStringLiteral("library"),
                                           QStringLiteral("Path of the station library."),
                                           QStringLiteral("path"));
    const QCommandLineOption connOption(
        QStringLiteral("conninfo"),
        QStringLiteral("libpq connection string (default: PG* variables)."),
        QStringLiteral("string"));
    // The default of "1" is what value() returns when the option is absent, so the code below
    // needs no separate case. The company option works the same way.
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Portuguese, 2 Spanish, 3 English."),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption companyOption(QStringLiteral("company"),
                                           QStringLiteral("Default company of the session."),
                                           QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption openOption(
        QStringLiteral("open"), QStringLiteral("Open the station at once: modal or nonmodal."),
        QStringLiteral("mode"));
    const QCommandLineOption syncOnlyOption(
        QStringLiteral("sync-only"),
        QStringLiteral("Load, DBSync, LibExit and report; no window."));
    const QCommandLineOption headlessOption(
        QStringLiteral("headless"),
        QStringLiteral("Run one line without a window until SIGINT or SIGTERM."));
    const QCommandLineOption lineOption(
        QStringLiteral("line"),
        QStringLiteral("Production line id (with --headless, --self-test)."), QStringLiteral("id"));
    const QCommandLineOption dateOption(
        QStringLiteral("date"),
        QStringLiteral("Production date YYYY-MM-DD (default: the server's production day)."),
        QStringLiteral("date"));
    const QCommandLineOption stationOption(
        QStringLiteral("station"),
        QStringLiteral("Workstation name (default: this computer's, as the window)."),
        QStringLiteral("name"));
    const QCommandLineOption restartOption(QStringLiteral("restart"),
                                           QStringLiteral("Restart the station after a failure."));
    const QCommandLineOption monitorOption(QStringLiteral("monitor"),
                                           QStringLiteral("Write the monitor log."));
    const QCommandLineOption captureOption(
        QStringLiteral("capture-scale"),
        QStringLiteral("Record the raw bytes of the station's scale into --out; books nothing."));
    // No default is declared here because it depends on the mode; it is chosen after parsing.
    const QCommandLineOption secondsOption(
        QStringLiteral("seconds"),
        QStringLiteral("Length of a capture (default 60); a self-test's wait per device (30)."),
        QStringLiteral("n"));
    const QCommandLineOption selfTestOption(
        QStringLiteral("self-test"),
        QStringLiteral("Check every device of --line and print a commissioning label; books "
                       "nothing. Exit 0 when all pass, 1 when one fails."));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("File a capture is written to."),
                                       QStringLiteral("file"));
    const QCommandLineOption replayOption(
        QStringLiteral("replay-scale"),
        QStringLiteral("Run a capture file through the scale parser; needs no database."),
        QStringLiteral("file"));
    const QCommandLineOption setOption(
        QStringLiteral("set"),
        QStringLiteral("Change a scale parameter for the replay (Key=Value, repeatable)."),
        QStringLiteral("Key=Value"));
    const QCommandLineOption logFormatOption(
        QStringLiteral("log-format"),
        QStringLiteral("text (default) or json: one JSON object per line (STATION_LOG_FORMAT)."),
        QStringLiteral("format"));
    parser.addOptions({libraryOption, connOption, languageOption, companyOption, openOption,
                       syncOnlyOption, headlessOption, lineOption, dateOption, stationOption,
                       restartOption, monitorOption, logFormatOption, captureOption, secondsOption,
                       outOption, replayOption, setOption, selfTestOption});
    // This call ends the program by itself for a help option or an unknown option, so the checks
    // below see options that the parser knows.
    parser.process(app);

    QTextStream err(stderr);
    if (parser.isSet(logFormatOption)) {
        const QString format = parser.value(logFormatOption);
        if (format != u"text" && format != u"json") {
            err << "station_host: --log-format is text or json\n";
            return 2;
        }
        // The library reads its settings when it is loaded.
        qputenv("STATION_LOG_FORMAT", format.toUtf8());
    }
    if (!parser.isSet(libraryOption)) {
        err << "station_host: --library is required\n";
        return 2;
    }
    // An absent --line gives an empty text, which fails to convert just as a malformed one does,
    // so lineOk covers both cases. Only the headless and self-test modes insist on it.
    bool lineOk = false;
    const double line = parser.value(lineOption).toDouble(&lineOk);
    if (parser.isSet(headlessOption) && !lineOk) {
        err << "station_host: --headless needs --line ID\n";
        return 2;
    }
    if (parser.isSet(captureOption) && !parser.isSet(outOption)) {
        err << "station_host: --capture-scale needs --out FILE\n";
        return 2;
    }
    if (parser.isSet(selfTestOption) && !lineOk) {
        err << "station_host: --self-test needs --line ID\n";
        return 2;
    }
    // Starts as true so that the default length passes the check when --seconds is absent. "2.5"
    // and "abc" fail the conversion, and "0" converts but falls below 1.
    bool secondsOk = true;
    int seconds = parser.isSet(selfTestOption) ? 30 : 60;
    if (parser.isSet(secondsOption))
        seconds = parser.value(secondsOption).toInt(&secondsOk);
    if (!secondsOk || seconds < 1) {
        err << "station_host: --seconds needs a whole number of seconds\n";
        return 2;
    }
    try {
        // Handled before the session is opened, so that a replay works where no server can be
        // reached.
        if (parser.isSet(replayOption)) {
            // A replay parses a file: the library is loaded, no database session is needed.
            StationLibrary library(parser.value(libraryOption));
            const QByteArray file = parser.value(replayOption).toUtf8();
            // settings owns the texts and pointers only refers to them. Both have to stay in scope
            // until replayScale() returns.
            std::vector<QByteArray> settings;
            for (const QString& s : parser.values(setOption))
                settings.push_back(s.toUtf8());
            std::vector<const char*> pointers;
            for (const QByteArray& s : settings)
                pointers.push_back(s.constData());
            const ReproducaoBalancaOpcoes options{file.constData(), pointers.data(),
                                                  int(pointers.size())};
            const int status = library.replayScale(options);
            library.exit();
            return status;
        }
        // Declared before the library so that it is destroyed after it. When an exception leaves
        // this block, LibExit still runs while the connection is open.
        HostSession session(parser.value(connOption));
        session.prepareSession(parser.value(companyOption).toDouble());
        // The rows go in before DBSync is called, on the same connection that is handed to it
        // below.
        session.writeParameterRows(parser.value(languageOption).toInt(),
                                   parser.value(companyOption).toDouble());
        StationLibrary library(parser.value(libraryOption));
        library.dbSync(session.handle());

        if (parser.isSet(syncOnlyOption)) {
            // The rows are counted between DBSync and LibExit, so the number is what DBSync left
            // behind. It is -1 when the count itself failed.
            QTextStream(stdout) << "backend " << session.backendPid() << " parameter rows left "
                                << session.parameterRowCount() << "\n";
            library.exit();
            return 0;
        }

        if (parser.isSet(captureOption)) {
            // The options structure holds plain pointers, so the converted texts are kept in named
            // variables; a pointer into a temporary would dangle by the time of the call. The
            // modes below do the same.
            const QByteArray station = parser.value(stationOption).toUtf8();
            const QByteArray out = parser.value(outOption).toUtf8();
            const CapturaBalancaOpcoes options{station.constData(), seconds, out.constData()};
            const int status = library.captureScale(options);
            library.exit();
            return status;
        }

        if (parser.isSet(selfTestOption)) {
            const QByteArray station = parser.value(stationOption).toUtf8();
            // The line was checked above, so it is a valid number here. The seconds are the wait
            // for one device, not for the whole test.
            const AutotesteLinhaOpcoes options{line, station.constData(), seconds};
            const int status = library.selfTest(options);
            library.exit();
            return status;
        }

        if (parser.isSet(headlessOption)) {
            const QByteArray date = parser.value(dateOption).toUtf8();
            const QByteArray station = parser.value(stationOption).toUtf8();
            // The empty braces set the fields to zero first, so a field that is not assigned below
            // is never left undefined.
            EstacaoSemJanelaOpcoes options{};
            options.id_linha_producao = line;
            options.data = date.constData();
            options.estacao = station.constData();
            options.reiniciar = parser.isSet(restartOption) ? 1 : 0;
            options.monitorar = parser.isSet(monitorOption) ? 1 : 0;
            const int status = library.runHeadless(options);
            library.exit();
            return status;
        }

        // The window keeps a reference to the library. Being declared last, it is destroyed first.
        HostWindow window(session, library, parser.value(libraryOption));
        window.show();
        if (parser.isSet(openOption)) {
            // Just the exact word "modal" opens the station modally; another value, such as
            // "nonmodal", opens it modeless.
            const bool modal = parser.value(openOption) == u"modal";
            // A timer of zero runs this once the event loop has started, when the host window has
            // already been shown. Binding it to the window drops the call if the window is gone by
            // then.
            QTimer::singleShot(0, &window, [&library, modal] {
                // The handler around main's body cannot serve here, because an exception must not
                // travel through Qt's event loop. After a failure the host window stays open.
                try {
                    library.open(modal);
                } catch (const std::exception& e) {
                    QTextStream(stderr) << "station_host: " << e.what() << "\n";
                }
            });
        }
        const int status = app.exec();
        // Called while the window and the session still exist; the destructor's own call then does
        // nothing.
        library.exit();
        return status;
    } catch (const std::exception& e) {
        // Reached by a failed connection, a failed statement, a library that cannot be loaded, or
        // an exception out of the library's calls.
        err << "station_host: " << e.what() << "\n";
        return 1;
    }
}
