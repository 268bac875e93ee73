#pragma once

#include "library/servicos.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace station {
class CapturaPortaBalanca;
}

namespace ui {

// Service staff's scale tools in the station window: capture the workstation's scale for
// some seconds into a file (never while the station runs: the port is the station's), and
// replay a capture through the parser with changed settings; the replay's text shows in
// the window, as `station_host --replay-scale` prints it.
class TF_ServicoBalanca final : public QDialog {
    Q_OBJECT
public:
    // `emExecucao` tells whether the station is running now.
    TF_ServicoBalanca(library::Servicos& servicos, QString estacao,
                      std::function<bool()> emExecucao, QWidget* parent = nullptr);
    ~TF_ServicoBalanca() override;

    void btnCapturarClick();
    void btnReproduzirClick();

    QLineEdit* edtArquivo;
    QSpinBox* spnSegundos;
    QPushButton* btnCapturar;
    QLineEdit* edtAjustes;
    QPushButton* btnReproduzir;
    QLabel* lblSituacao;
    QPlainTextEdit* mmResultado;
    QPushButton* btnSair;

signals:
    // A capture ended (written or not).
    void capturaTerminada();

private:
    void terminarCaptura();
    void protegido(const std::function<void()>& operacao);

    library::Servicos& servicos_;
    QString estacao_;
    std::function<bool()> emExecucao_;
    std::unique_ptr<station::CapturaPortaBalanca> captura_;
    QTimer* fimCaptura_;
};

} // namespace ui
