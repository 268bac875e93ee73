/*
 * Builds a small window that shows which database session is in use and has two buttons that open
 * the station. Both buttons lead to openStation(), with the modal flag as the difference. The
 * session is read during construction only, while the library is kept by reference and must
 * outlive the window.
 */
#include "host_window.h"

#include "host_session.h"
#include "station_library.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <libpq-fe.h>

HostWindow::HostWindow(const HostSession& session, const StationLibrary& library,
                       const QString& libraryPath)
    : library_(library) {
    setWindowTitle(QStringLiteral("Suíte - Produção"));
    // The central widget belongs to the window, and Qt gives the labels and buttons added to its
    // layouts the same owner chain, so nothing here is deleted by hand.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Biblioteca:"), new QLabel(libraryPath));
    form->addRow(QStringLiteral("Banco de dados:"),
                 new QLabel(QString::fromUtf8(PQdb(session.handle()))));
    form->addRow(QStringLiteral("Usuário:"),
                 new QLabel(QString::fromUtf8(PQuser(session.handle()))));
    form->addRow(QStringLiteral("Sessão (pid):"),
                 new QLabel(QString::number(session.backendPid())));
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* modal = new QPushButton(QStringLiteral("Produção Automática (modal)"));
    auto* modeless = new QPushButton(QStringLiteral("Produção Automática"));
    buttons->addWidget(modal);
    buttons->addWidget(modeless);
    layout->addLayout(buttons);
    setCentralWidget(central);
    connect(modal, &QPushButton::clicked, this, [this] { openStation(true); });
    connect(modeless, &QPushButton::clicked, this, [this] { openStation(false); });
}

// Runs from a button's click, inside Qt's event loop, which exceptions must not cross. A failure
// therefore ends here as a message, and the window stays usable for another try.
void HostWindow::openStation(bool modal) {
    try {
        library_.open(modal);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}
