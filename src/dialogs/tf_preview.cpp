/*
 * Shows one report at a time in a modal print preview and sends it to paper from the same window.
 * Execute lends the report to the window, and the viewer's paintRequested signal is where it gets
 * drawn. Buttons and page keys that change page meet in irParaPagina, which clamps the number,
 * scrolls to the page's top and refreshes the page editor and status line. Keys typed in the page
 * editor are caught by eventFilter first, so they can scroll the viewer while the focus stays in
 * the editor. The printer is shared by the viewer and the print dialog.
 */
#include "dialogs/tf_preview.h"

#include "dialogs/relatorio.h"
#include "platform/messages/operator_messages.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace dialogs {

namespace {
// One scroll step of the page editor's arrow keys, in screen pixels; Page Up and Page
// Down move ten of them.
constexpr int kPassoRolagem = 20;
constexpr int kPassosPorPagina = 10;

QToolButton* botao(QWidget* parent, const QString& nome, const QString& dica) {
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    b->setIconSize(QSize(24, 24));
    return b;
}
} // namespace

// The order is tied to AdrockComboBox1Change, which picks the zoom by index: "25%" is entry 4 and
// sets 0.25. An entry added or moved here needs its case there changed too. The names are only
// marked for translation; montarControles looks them up when it fills the list.
const QStringList TF_Preview::itensZoom = {
    QStringLiteral(QT_TRANSLATE_NOOP("dialogs::TF_Preview", "Largura da Página")),
    QStringLiteral(QT_TRANSLATE_NOOP("dialogs::TF_Preview", "Página Inteira")),
    QStringLiteral(QT_TRANSLATE_NOOP("dialogs::TF_Preview", "Tamanho Normal")),
    QStringLiteral("10%"),
    QStringLiteral("25%"),
    QStringLiteral("50%"),
    QStringLiteral("75%"),
    QStringLiteral("100%"),
    QStringLiteral("150%")};

// The printer is created in the initialiser list because montarControles hands it to the viewer.
// The controls come before the menu, since montarMenu connects to ppViewer1.
TF_Preview::TF_Preview(platform::OperatorMessages& mensagens, QWidget* parent)
    : QDialog(parent)
    , mensagens_(mensagens)
    , printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(tr("Visualização"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    montarControles();
    montarMenu();
}

TF_Preview::~TF_Preview() {
    // The viewer refers to the printer until it goes.
    delete ppViewer1;
    // QPrinter is no QObject, so no parent releases it. Leaving the viewer to the base class
    // destructor would let it outlive the printer, hence the explicit order.
    delete printer_;
}

void TF_Preview::montarControles() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    auto* barra = new QHBoxLayout;
    B_Sair = botao(this, QStringLiteral("B_Sair"), tr("Fechar a janela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Sair->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Imprime = botao(this, QStringLiteral("B_Imprime"), tr("Imprimir o relatório"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton)));
    B_Imprime->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->addWidget(B_Sair);
    barra->addWidget(B_Imprime);

    auto* paginacao = new QGroupBox(tr("Paginação"), this);
    auto* layoutPaginacao = new QHBoxLayout(paginacao);
    layoutPaginacao->setContentsMargins(4, 2, 4, 2);
    SpeedButton3 = botao(paginacao, QStringLiteral("SpeedButton3"), tr("Primeira página"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    SpeedButton4 = botao(paginacao, QStringLiteral("SpeedButton4"), tr("Página anterior"));
    SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    SpeedButton5 = botao(paginacao, QStringLiteral("SpeedButton5"), tr("Próxima página"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    SpeedButton6 = botao(paginacao, QStringLiteral("SpeedButton6"), tr("Última página"));
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    NumEdit1 = new QSpinBox(paginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Until pages exist the editor accepts 1 alone; ppViewer1PageChange raises the maximum once
    // the count is known.
    NumEdit1->setRange(1, 1);
    NumEdit1->setValue(1);
    NumEdit1->setMinimumWidth(60);
    // Focus and key events of the editor reach eventFilter first, which calls the NumEdit1
    // methods.
    NumEdit1->installEventFilter(this);
    layoutPaginacao->addWidget(SpeedButton3);
    layoutPaginacao->addWidget(SpeedButton4);
    layoutPaginacao->addWidget(NumEdit1);
    layoutPaginacao->addWidget(SpeedButton5);
    layoutPaginacao->addWidget(SpeedButton6);
    barra->addWidget(paginacao);

    auto* zoom = new QGroupBox(tr("Zoom"), this);
    auto* layoutZoom = new QHBoxLayout(zoom);
    layoutZoom->setContentsMargins(4, 2, 4, 2);
    AdrockComboBox1 = new QComboBox(zoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    // The entries are told apart by their place in the list, whatever they read.
    for (const QString& item : itensZoom)
        AdrockComboBox1->addItem(
            QCoreApplication::translate("dialogs::TF_Preview", item.toUtf8().constData()));
    AdrockComboBox1->setEditable(false);
    layoutZoom->addWidget(AdrockComboBox1);
    barra->addWidget(zoom);
    barra->addStretch(1);
    raiz->addLayout(barra);

    ppViewer1 = new QPrintPreviewWidget(printer_, this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // Must agree with entry 0 of the zoom list, which FormShow selects without applying it.
    ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);
    raiz->addWidget(ppViewer1, 1);

    auto* rodape = new QFrame(this);
    rodape->setFrameShape(QFrame::StyledPanel);
    auto* layoutRodape = new QHBoxLayout(rodape);
    layoutRodape->setContentsMargins(4, 2, 4, 2);
    L_Status = new QLabel(rodape);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    layoutRodape->addWidget(L_Status);
    raiz->addWidget(rodape);

    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    // Connected after the list is filled: the first addItem moves the index to 0 and signals it,
    // which would run AdrockComboBox1Change before ppViewer1 exists.
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { AdrockComboBox1Change(); });
    // Serves both the preview and the real printing, as the viewer emits paintRequested for each.
    // Outside Execute there is no report and nothing is drawn.
    connect(ppViewer1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (!relatorio_)
            return;
        // An exception must not travel through Qt's signal delivery, so it ends here as a message
        // to the operator.
        try {
            // The print dialog may have chosen another paper; the report is laid out for
            // its own.
            p->setPageLayout(relatorio_->layoutPagina());
            relatorio_->Print(*p);
        } catch (const std::exception& e) {
            mensagens_.falhaNaoTratada(QString::fromUtf8(e.what()));
        }
    });
    // Keeps the page editor and the status line in step when the viewer itself changes, for
    // example when the user scrolls to another page with the mouse.
    connect(ppViewer1, &QPrintPreviewWidget::previewChanged, this, [this] {
        ppViewer1PageChange();
        ppViewer1StatusChange();
    });
}

void TF_Preview::montarMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each entry belongs to the menu and is also added to the window. eventFilter later walks the
    // menu's actions to learn which keys it has to leave to them.
    auto acao = [this](const QString& texto, const QKeySequence& atalho, auto&& feito) {
        QAction* a = PopupMenu1->addAction(texto);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, feito);
        // Shortcuts work without opening the menu.
        addAction(a);
        return a;
    };
    acao(tr("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { B_ImprimeClick(); });
    PopupMenu1->addSeparator();
    acao(tr("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
         [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    acao(tr("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    PopupMenu1->addSeparator();
    acao(tr("Sair"), QKeySequence(Qt::Key_Escape), [this] { B_SairClick(); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    // The position arrives in the coordinates of the widget that was clicked, so the viewer needs
    // its own connection and its own mapToGlobal.
    ppViewer1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ppViewer1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(ppViewer1->mapToGlobal(p)); });
}

// The report is borrowed, not owned, and has to live until this returns. Its page layout is set
// before exec so that the first preview already has the right paper. Clearing the pointer
// afterwards turns any later paint request into a no-op.
void TF_Preview::Execute(Relatorio& relatorio) {
    relatorio_ = &relatorio;
    printer_->setPageLayout(relatorio.layoutPagina());
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    relatorio_ = nullptr;
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and must not reset the state.
    if (!event->spontaneous())
        FormShow();
}

void TF_Preview::FormShow() {
    // Makes the next entry into the page editor generate the pages again, see NumEdit1Enter.
    Executed = false;
    // The viewer already starts at page width; selecting the entry must not apply it.
    const QSignalBlocker bloqueio(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TF_Preview::B_SairClick() {
    close();
}

// The dialog changes printer_ itself, so its choices hold for the print that follows. Cancelling
// prints nothing.
void TF_Preview::B_ImprimeClick() {
    QPrintDialog dialogo(printer_, this);
    if (dialogo.exec() == QDialog::Accepted)
        ppViewer1->print();
}

void TF_Preview::SpeedButton3Click() {
    irParaPagina(1);
}

// No check for the first page is needed: on page 1 this asks for page 0, which irParaPagina turns
// back into 1. The next-page button relies on the same clamp at the other end.
void TF_Preview::SpeedButton4Click() {
    irParaPagina(paginaAtual() - 1);
}

void TF_Preview::SpeedButton5Click() {
    irParaPagina(paginaAtual() + 1);
}

void TF_Preview::SpeedButton6Click() {
    irParaPagina(paginas());
}

// Regenerates the preview the first time the editor gets the focus after the window is shown;
// later entries cost nothing.
void TF_Preview::NumEdit1Enter() {
    if (Executed)
        return;
    ppViewer1->updatePreview();
    Executed = true;
}

// Leaving the editor counts as confirming its number. Even an unchanged number goes through
// irParaPagina, so the view returns to the top of that page.
void TF_Preview::NumEdit1Exit() {
    irParaPagina(NumEdit1->value());
}

// Page rectangles are in viewport pixels, so a negative top means the page's start has been
// scrolled out of view. Keys handled here return true even when nothing can move, which keeps the
// spin box from acting on them.
bool TF_Preview::NumEdit1KeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const bool ctrl = modificadores.testFlag(Qt::ControlModifier);
    const int altura = vista()->viewport()->height();
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Commits the typed text, so that value() below is what the user sees.
        NumEdit1->interpretText();
        irParaPagina(NumEdit1->value());
        return true;
    case Qt::Key_PageUp:
        // Scrolls up by at most 200 pixels without passing the page's start: a top of -700 gives
        // -200, a top of -50 gives -50. A further press at the top goes to the previous page.
        if (!noTopoDaPagina()) {
            rolarVertical(
                std::max(-kPassosPorPagina * passo(), retanguloPagina(paginaAtual()).top()));
        } else if (paginaAtual() > 1) {
            irParaPagina(paginaAtual() - 1);
            // Shows the end of the previous page, so reading backwards continues where it left
            // off. With its bottom at 1000 and a viewport of 600, the view moves down 400.
            rolarVertical(retanguloPagina(paginaAtual()).bottom() - altura);
        }
        return true;
    case Qt::Key_PageDown:
        // The mirror of Page Up: a page bottom at 750 in a viewport of 600 leaves 150 to scroll,
        // less than the full 200. At the bottom, the next page opens at its top.
        if (!noFimDaPagina()) {
            rolarVertical(std::min(kPassosPorPagina * passo(),
                                   retanguloPagina(paginaAtual()).bottom() - altura));
        } else if (paginaAtual() < paginas()) {
            irParaPagina(paginaAtual() + 1);
        }
        return true;
    case Qt::Key_End:
        if (ctrl)
            irParaPagina(paginas());
        else if (!noFimDaPagina())
            rolarVertical(retanguloPagina(paginaAtual()).bottom() - altura);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            irParaPagina(1);
        else if (!noTopoDaPagina())
            rolarVertical(retanguloPagina(paginaAtual()).top());
        return true;
    case Qt::Key_Left:
        rolarHorizontal(-passo());
        return true;
    case Qt::Key_Right:
        rolarHorizontal(passo());
        return true;
    // Taken from the spin box, which would otherwise step the page number with Up and Down.
    case Qt::Key_Up:
        rolarVertical(-passo());
        return true;
    case Qt::Key_Down:
        rolarVertical(passo());
        return true;
    // Digits and other editing keys go on to the spin box.
    default:
        return false;
    }
}

void TF_Preview::AdrockComboBox1Change() {
    switch (AdrockComboBox1->currentIndex()) {
    case 0:
        ppViewer1->setZoomMode(QPrintPreviewWidget::FitToWidth);
        break;
    case 1:
        ppViewer1->setZoomMode(QPrintPreviewWidget::FitInView);
        break;
    // "Tamanho Normal" and "100%" are the same zoom.
    case 2:
    case 7:
        ppViewer1->setZoomFactor(1.0);
        break;
    case 3:
        ppViewer1->setZoomFactor(0.10);
        break;
    case 4:
        ppViewer1->setZoomFactor(0.25);
        break;
    case 5:
        ppViewer1->setZoomFactor(0.50);
        break;
    case 6:
        ppViewer1->setZoomFactor(0.75);
        break;
    case 8:
        ppViewer1->setZoomFactor(1.50);
        break;
    default:
        break;
    }
    // Hands the keyboard back to the page editor, so the scrolling keys work right after a zoom is
    // chosen. On the first time this also triggers NumEdit1Enter.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

bool TF_Preview::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == NumEdit1) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            NumEdit1Enter();
            break;
        case QEvent::FocusOut:
            NumEdit1Exit();
            break;
        // Returning true withholds the event from the editor without accepting it, so Qt goes on
        // to match the shortcut.
        case QEvent::ShortcutOverride: {
            // The editor would take Ctrl+Z (undo) and the like for itself; the window's
            // menu shortcuts win.
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const QKeySequence sequencia(tecla->keyCombination());
            for (const QAction* a : PopupMenu1->actions()) {
                if (!a->isSeparator() && a->shortcut() == sequencia)
                    return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            if (NumEdit1KeyDown(tecla->key(), tecla->modifiers()))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

int TF_Preview::paginas() const {
    return ppViewer1->pageCount();
}

int TF_Preview::paginaAtual() const {
    return ppViewer1->currentPage();
}

// QPrintPreviewWidget offers no access to its scroll area, so the graphics view inside it is
// looked up among its children.
QGraphicsView* TF_Preview::vista() const {
    return ppViewer1->findChild<QGraphicsView*>();
}

QRect TF_Preview::retanguloPagina(int pagina) const {
    QGraphicsView* v = vista();
    if (!v || !v->scene())
        return {};
    // The viewer lays its pages out in one column, first page on top.
    QList<QGraphicsItem*> itens = v->scene()->items();
    // The scene returns items in stacking order, so they are sorted by their top edge to make item
    // n - 1 page n.
    std::sort(itens.begin(), itens.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
    });
    // The empty rectangle has top 0 and bottom -1: both position tests then hold and irParaPagina
    // does not scroll.
    if (pagina < 1 || pagina > itens.size())
        return {};
    // Viewport pixels, so the result is valid only until the next scroll or zoom.
    return v->mapFromScene(itens.at(pagina - 1)->sceneBoundingRect()).boundingRect();
}

// A scroll bar at its minimum counts as the top, because no movement upwards is left whatever the
// rectangle says. noFimDaPagina does the same with the maximum.
bool TF_Preview::noTopoDaPagina() const {
    const QScrollBar* barra = vista()->verticalScrollBar();
    return barra->value() == barra->minimum() || retanguloPagina(paginaAtual()).top() >= 0;
}

bool TF_Preview::noFimDaPagina() const {
    const QScrollBar* barra = vista()->verticalScrollBar();
    return barra->value() == barra->maximum() ||
           retanguloPagina(paginaAtual()).bottom() <= vista()->viewport()->height();
}

// Positive moves down. The scroll bar limits the value to its own range, so callers may ask for
// too much.
void TF_Preview::rolarVertical(int pixels) {
    QScrollBar* barra = vista()->verticalScrollBar();
    barra->setValue(barra->value() + pixels);
}

void TF_Preview::rolarHorizontal(int pixels) {
    QScrollBar* barra = vista()->horizontalScrollBar();
    barra->setValue(barra->value() + pixels);
}

int TF_Preview::passo() const {
    return kPassoRolagem;
}

void TF_Preview::irParaPagina(int pagina) {
    // The inner max keeps the upper bound at 1 while there are no pages; std::clamp is undefined
    // when its bounds are reversed. With 5 pages, 6 becomes 5.
    pagina = std::clamp(pagina, 1, std::max(1, paginas()));
    ppViewer1->setCurrentPage(pagina);
    // A page is shown from its top, as far as the viewer can scroll.
    const int topo = retanguloPagina(pagina).top();
    if (topo != 0)
        rolarVertical(topo);
    // Called directly, so the editor and the status line are right even if the viewer signals no
    // change.
    ppViewer1PageChange();
    ppViewer1StatusChange();
}

void TF_Preview::ppViewer1PageChange() {
    // The maximum goes first: with it still at 1, setValue(4) would leave 1 in the editor.
    NumEdit1->setMaximum(std::max(1, paginas()));
    const int pagina = paginaAtual();
    // Writes the number only when the page really changed, so that other viewer changes do not
    // overwrite one being typed.
    if (pagina != ultimaPagina_) {
        ultimaPagina_ = pagina;
        NumEdit1->setValue(pagina);
    }
}

void TF_Preview::ppViewer1StatusChange() {
    L_Status->setText(paginas() > 0 ? tr("Página %1 de %2").arg(paginaAtual()).arg(paginas())
                                    : QString());
}

} // namespace dialogs
