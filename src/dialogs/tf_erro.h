#pragma once

#include "library/servicos.h"

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace dialogs {

// The window of unhandled failures: the raw message turned into the operator's text by
// the database, kept with the raw text so that both can be copied for support. Failures
// the database marks as accounting inconsistencies open their report instead.
class TF_Erro final : public QDialog {
    Q_OBJECT
public:
    // The database's mark of an accounting inconsistency in a failure's message.
    static constexpr QLatin1String kMarcaInconsistencia{"CTB_ONLINE"};

    explicit TF_Erro(library::Servicos& servicos, QWidget* parent = nullptr);

    // The handler of unhandled failures: shows `mensagem` translated, or the
    // inconsistency report. Never fails: a failure of its own is shown in the window.
    void Translate(const QString& mensagem) noexcept;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The raw message of the last failure shown.
    QString sMensagemTecnica;

    // The background artwork, behind everything and as large as the window.
    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // The database's text of `mensagem` in the window; the raw text when the translation
    // itself fails, so that the failure is never lost.
    void mostrarTraduzida(const QString& mensagem);
    // Records the inconsistencies, shows their report when there are any, and clears them
    // whatever happens to the window.
    void mostrarInconsistencias();
    void centralizar();

    library::Servicos& servicos_;
    db::Connection& base_;
};

} // namespace dialogs
