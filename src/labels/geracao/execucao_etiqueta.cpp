/*
 * Lets requesters wait for the end of a label run and read its result, with marcarTerminado on the
 * run's side and aguardar on the other.
 */
#include "labels/geracao/execucao_etiqueta.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>

namespace labels {

void ExecucaoEtiqueta::aguardar() const {
    QCoreApplication* app = QCoreApplication::instance();
    const bool naPrincipal = app && QThread::currentThread() == app->thread();
    std::unique_lock lock(mutex_);
    while (!FprocessoTerminado()) {
        if (!naPrincipal) {
            fim_.wait(lock, [this] { return FprocessoTerminado(); });
            break;
        }
        // Posted calls are served without the lock, since marcarTerminado needs it to end the run.
        lock.unlock();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        lock.lock();
        fim_.wait_for(lock, std::chrono::milliseconds(5), [this] { return FprocessoTerminado(); });
    }
}

QString ExecucaoEtiqueta::motivoFalha() const {
    std::lock_guard lock(mutex_);
    return motivoFalha_;
}

void ExecucaoEtiqueta::marcarTerminado(bool todasImpressas, const QString& motivoFalha) {
    todasImpressas_.store(todasImpressas, std::memory_order_release);
    {
        // Setting the flag under the lock keeps a waiter from missing the wake-up between its
        // check and its sleep.
        std::lock_guard lock(mutex_);
        motivoFalha_ = motivoFalha;
        terminado_.store(true, std::memory_order_release);
    }
    fim_.notify_all();
}

} // namespace labels
