#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTest>

namespace testing_support {

// The jobs the test run's printer simulator received (behind the private print queue that
// ./run test starts as root): those that arrived after the test began. Other tests print on
// the same queue at the same time, so a test looks for its jobs by a mark they carry.
class TrabalhosImpressora {
public:
    // False when this run has no print queue (the caller skips).
    bool disponivel() const { return !qEnvironmentVariableIsEmpty("STATION_TEST_PRINTER_JOBS"); }

    // From now on: the jobs already received are not this test's.
    void marcarInicio() {
        pasta_ = QDir(qEnvironmentVariable("STATION_TEST_PRINTER_JOBS"));
        antes_ = int(pasta_.entryList(QDir::Files).size());
    }

    // The jobs received since marcarInicio that hold `marca`, waiting until there are `n`.
    QList<QByteArray> recebidos(const QByteArray& marca, int n = 1, int esperaMs = 30000) const {
        QList<QByteArray> lista;
        (void)QTest::qWaitFor(
            [&] {
                lista.clear();
                const QStringList nomes = pasta_.entryList(QDir::Files, QDir::Name);
                for (int i = antes_; i < nomes.size(); ++i) {
                    QFile f(pasta_.filePath(nomes[i]));
                    if (!f.open(QIODevice::ReadOnly))
                        continue;
                    const QByteArray job = f.readAll();
                    if (job.contains(marca))
                        lista << job;
                }
                return lista.size() >= n;
            },
            esperaMs);
        return lista;
    }

private:
    QDir pasta_;
    int antes_ = 0;
};

} // namespace testing_support
