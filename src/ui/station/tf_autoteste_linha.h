#pragma once

#include "library/servicos.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ui {

// Service staff's self-test of the chosen line in the station window: the same check as
// `station_host --self-test` (each device's first sign, the commissioning label), its
// table shown in the window. Never while the station runs: the devices are the station's.
class TF_AutotesteLinha final : public QDialog {
    Q_OBJECT
public:
    // `emExecucao` tells whether the station is running now.
    TF_AutotesteLinha(library::Servicos& servicos, QString estacao, double idLinhaProducao,
                      const QString& descricaoLinha, std::function<bool()> emExecucao,
                      QWidget* parent = nullptr);

    void btnExecutarClick();
    // Not while a check runs: its event loop is still on the stack (Esc, the close box).
    void reject() override;

    QLabel* lblLinha;
    QSpinBox* spnSegundos;
    QPushButton* btnExecutar;
    QTableWidget* tblResultado;
    QLabel* lblSituacao;
    QPlainTextEdit* mmAvisos;
    QPushButton* btnSair;

signals:
    // A self-test ended and its table is shown.
    void autotesteTerminado();

private:
    library::Servicos& servicos_;
    QString estacao_;
    double idLinhaProducao_;
    std::function<bool()> emExecucao_;
    bool executando_ = false;
};

} // namespace ui
