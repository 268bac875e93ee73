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

int main(int argc, char** argv) {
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
    parser.addOptions(
        {libraryOption, connOption, languageOption, companyOption, openOption, syncOnlyOption});
    parser.process(app);

    QTextStream err(stderr);
    if (!parser.isSet(libraryOption)) {
        err << "station_host: --library is required\n";
        return 2;
    }
    try {
        HostSession session(parser.value(connOption));
        session.prepareSession(parser.value(companyOption).toDouble());
        session.writeParameterRows(parser.value(languageOption).toInt(),
                                   parser.value(companyOption).toDouble());
        StationLibrary library(parser.value(libraryOption));
        library.dbSync(session.handle());

        if (parser.isSet(syncOnlyOption)) {
            QTextStream(stdout) << "backend " << session.backendPid() << " parameter rows left "
                                << session.parameterRowCount() << "\n";
            library.exit();
            return 0;
        }

        HostWindow window(session, library, parser.value(libraryOption));
        window.show();
        if (parser.isSet(openOption)) {
            const bool modal = parser.value(openOption) == u"modal";
            QTimer::singleShot(0, &window, [&library, modal] {
                try {
                    library.open(modal);
                } catch (const std::exception& e) {
                    QTextStream(stderr) << "station_host: " << e.what() << "\n";
                }
            });
        }
        const int status = app.exec();
        library.exit();
        return status;
    } catch (const std::exception& e) {
        err << "station_host: " << e.what() << "\n";
        return 1;
    }
}
