#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace dialogs {

// The standard message window, through which the label runs speak to the operator: one
// text in large type, on top of every window, with the error sound when asked for.
class TF_MensagemPadrao final : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg;
    QLabel* lblMsg;
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    // Play the error sound when the window is shown: this file, or the beep without one.
    bool DisparaSomErro = false;
    QString ArquivoSomErro;

protected:
    void showEvent(QShowEvent* event) override;
};

// Shows `texto` (trimmed as the plant's programs trim) with that font size and only the
// "Ok" button, modally; with `somErro`, the sound file of the settings (or the beep).
void MostrarMensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro,
                           const QString& arquivoSomErro = {});

} // namespace dialogs
