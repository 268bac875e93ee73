#include "ui/library/station_opening.h"

#include "library/clock_check.h"
#include "library/database_functions.h"
#include "platform/os/format_settings.h"

#include <QDateTime>
#include <QMessageBox>
#include <memory>

namespace ui {

namespace {
StationWindowFactory& factory() {
    static StationWindowFactory f;
    return f;
}
} // namespace

void setStationWindowFactory(StationWindowFactory f) {
    factory() = std::move(f);
}

bool abrirProducaoAutomatizada(bool modal, const Relogios& relogios) {
    if (!factory())
        throw library::LibraryError(QStringLiteral("Janela de produção automática indisponível."));
    std::unique_ptr<QDialog> window(factory()());
    if (!modal) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window.release();
        return true;
    }
    const double servidor = relogios.servidor ? relogios.servidor() : library::DataHoraServidor();
    const double local =
        relogios.local ? relogios.local() : platform::toDayCount(QDateTime::currentDateTime());
    if (!library::relogiosConferem(servidor, local)) {
        QMessageBox::warning(
            nullptr, QStringLiteral("Aviso"),
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            QMessageBox::Ok);
        return false;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->exec();
    return true;
}

} // namespace ui
