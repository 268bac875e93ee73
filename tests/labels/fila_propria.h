#pragma once

#include "platform/os/thread_handoff.h"
#include "printer_simulator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <memory>

namespace label_tests {

// A print queue of the test's own on the test run's print server, in front of a printer
// simulator of its own (switched into faults without disturbing the tests that share the
// run's queue). The simulator lives in a thread with its own event loop, so it keeps
// serving while the test blocks on a label.
class FilaPropria {
public:
    FilaPropria() {
        thread_.start();
        contexto_ = std::make_unique<QObject>();
        contexto_->moveToThread(&thread_);
        noSimulador([this] {
            simulador_ = new sim::PrinterSimulator(contexto_.get());
            ok_ = simulador_->listen();
            porta_ = simulador_->port();
        });
        static int contador = 0;
        nome_ =
            QStringLiteral("Teste_%1_%2").arg(QCoreApplication::applicationPid()).arg(++contador);
        ok_ = ok_ && lpadmin({"-p", nome_, "-E", "-v",
                              QStringLiteral("socket://127.0.0.1:%1").arg(porta_), "-m", "raw"});
    }
    ~FilaPropria() {
        lpadmin({"-x", nome_});
        noSimulador([this] {
            delete simulador_;
            contexto_.release()->deleteLater();
        });
        thread_.quit();
        thread_.wait();
    }

    bool pronta() const { return ok_; }
    const QString& nome() const { return nome_; }
    void falha(sim::PrinterSimulator::Fault f) {
        noSimulador([this, f] { simulador_->setFault(f); });
    }
    // A stopped queue keeps its jobs pending.
    bool parar() { return comando("cupsdisable", {nome_}); }
    int trabalhosGuardados() {
        int n = 0;
        noSimulador([this, &n] { n = int(simulador_->jobs().size()); });
        return n;
    }
    // The queue's jobs that have not ended.
    QList<int> trabalhosAtivos() const {
        cups_job_t* jobs = nullptr;
        const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nome_.toUtf8().constData(), 0,
                                   CUPS_WHICHJOBS_ACTIVE);
        QList<int> ids;
        for (int i = 0; i < n; ++i)
            ids << jobs[i].id;
        cupsFreeJobs(n, jobs);
        return ids;
    }

private:
    void noSimulador(const std::function<void()>& fn) {
        platform::callInThreadOf(contexto_.get(), fn, Qt::BlockingQueuedConnection);
    }
    static bool comando(const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        const bool ok =
            p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << programa.toStdString()
                          << " failed: " << p.readAllStandardError().toStdString();
        return ok;
    }
    static bool lpadmin(const QStringList& argumentos) { return comando("lpadmin", argumentos); }

    QThread thread_;
    std::unique_ptr<QObject> contexto_;
    sim::PrinterSimulator* simulador_ = nullptr;
    quint16 porta_ = 0;
    QString nome_;
    bool ok_ = false;
};

} // namespace label_tests
