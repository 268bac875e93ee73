/*
 * Opens the production window in one of two ways, which differ in who owns it. A non-modal window
 * is shown without the clock check, frees itself on close and is remembered in a process-wide
 * list. A modal one stays owned by the opening call, which compares server and local clocks before
 * running it. At shutdown the list is emptied and its surviving windows are deleted.
 */
#include "ui/library/station_opening.h"

#include "library/clock_check.h"
#include "library/database_functions.h"
#include "library/servicos.h"
#include "platform/os/format_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

namespace {
// Non-modal windows free themselves on close; the ones still open at LibExit are
// destroyed from here.
std::vector<QPointer<QDialog>>& janelasAbertas() {
    static std::vector<QPointer<QDialog>> janelas;
    return janelas;
}
} // namespace

void destruirJanelasProducao() {
    // The list is moved out first, so window destructors run while the shared list is already
    // empty; windows closed earlier read as null, and deleting null does nothing.
    auto janelas = std::move(janelasAbertas());
    janelasAbertas().clear();
    for (const QPointer<QDialog>& janela : janelas)
        delete janela.data();
}

bool abrirProducaoAutomatizada(library::Servicos& servicos, const StationWindowFactory& janela,
                               bool modal, const Relogios& relogios) {
    if (!janela)
        throw library::LibraryError(QStringLiteral("Janela de produção automática indisponível."));
    std::unique_ptr<QDialog> window(janela(servicos));
    if (!modal) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // Drops the entries of windows closed since the last opening, which keeps the list from
        // growing with every opening.
        std::erase_if(janelasAbertas(), [](const QPointer<QDialog>& p) { return p.isNull(); });
        janelasAbertas().emplace_back(window.release());
        return true;
    }
    const double servidor =
        relogios.servidor ? relogios.servidor() : library::DataHoraServidor(servicos.conexao());
    const double local =
        relogios.local ? relogios.local() : platform::toDayCount(QDateTime::currentDateTime());
    if (!library::relogiosConferem(servidor, local)) {
        QMessageBox::warning(
            nullptr, QCoreApplication::translate("ui::AberturaEstacao", "Aviso"),
            QCoreApplication::translate("ui::AberturaEstacao",
                                        "Data/hora do servidor é muito diferente do computador "
                                        "local."),
            QMessageBox::Ok);
        return false;
    }
    // The unique_ptr deletes this window; deletion on close as well would destroy it twice.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->exec();
    return true;
}

} // namespace ui
