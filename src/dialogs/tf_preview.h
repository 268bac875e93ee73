#pragma once

#include "platform/messages/operator_messages.h"

#include <QDialog>

class QComboBox;
class QGraphicsView;
class QLabel;
class QMenu;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QToolButton;

namespace dialogs {

class Relatorio;

// The modal preview of a report: paging, a page editor with its keys, zoom, status line
// and printing through the platform's print dialog. The caller creates it, calls Execute
// and releases it when Execute returns.
class TF_Preview final : public QDialog {
    Q_OBJECT
public:
    // The zoom list's entries, in order, by their Portuguese names (the list shows them
    // in the session's language).
    static const QStringList itensZoom;

    // A failure while the report is drawn goes to `mensagens`.
    explicit TF_Preview(platform::OperatorMessages& mensagens, QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches the report and shows the window modally; returns when it is closed.
    void Execute(Relatorio& relatorio);

    // The pages have been generated for the viewer.
    bool Executed = false;

    void FormShow();
    void B_SairClick();
    void B_ImprimeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // Keys while the page editor has the focus; returns whether the key was taken.
    bool NumEdit1KeyDown(int tecla, Qt::KeyboardModifiers modificadores);
    void AdrockComboBox1Change();

    // The printer the viewer paints on and the print dialog sets up.
    QPrinter& printer() const { return *printer_; }
    // The viewer's page count and current page.
    int paginas() const;
    int paginaAtual() const;
    // Where the current page stands in the viewer: its top is in view, its bottom is.
    bool noTopoDaPagina() const;
    bool noFimDaPagina() const;
    QGraphicsView* vista() const;

    QPrintPreviewWidget* ppViewer1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QSpinBox* NumEdit1;
    QComboBox* AdrockComboBox1;
    QLabel* L_Status;
    QMenu* PopupMenu1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarControles();
    void montarMenu();
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void irParaPagina(int pagina);
    // The current page's rectangle in the viewer's viewport.
    QRect retanguloPagina(int pagina) const;
    void rolarVertical(int pixels);
    void rolarHorizontal(int pixels);
    int passo() const;

    platform::OperatorMessages& mensagens_;
    QPrinter* printer_;
    Relatorio* relatorio_ = nullptr;
    int ultimaPagina_ = 0;
};

} // namespace dialogs
