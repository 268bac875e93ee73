#include "support/pdf_tools.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
QString run(const QString& programa, const QStringList& argumentos) {
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString()
                      << " failed: " << processo.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}
} // namespace

QString pdfText(const QString& arquivo) {
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")})
        .simplified();
}

QString pdfInfo(const QString& arquivo, const QString& campo) {
    const QString saida = run(QStringLiteral("pdfinfo"), {arquivo});
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        if (linha.startsWith(campo + QLatin1Char(':')))
            return linha.mid(campo.size() + 1).trimmed();
    }
    ADD_FAILURE() << "pdfinfo has no " << campo.toStdString();
    return {};
}

} // namespace testing_support
