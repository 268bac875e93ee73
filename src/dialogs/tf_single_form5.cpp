/*
 * Gives a window a close command, reachable from a tool button, a context menu and Esc, and turns
 * plain Enter into a step to the next grid column or the next control. The constructor installs
 * the window as a filter on the whole application, so eventFilter sees a key press before its
 * target does and hands this window's Enter keys to teclaEnter. The destructor takes the filter
 * off again.
 */
#include "dialogs/tf_single_form5.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace dialogs {

namespace {
// The nearest widget of kind T from `w` up to the window, so that an editor open inside a
// grid or the viewport of a text box counts as the grid or the box.
template <typename T> T* dentroDe(QWidget* w, const QWidget* janela) {
    for (; w && w != janela; w = w->parentWidget()) {
        if (auto* achado = qobject_cast<T*>(w))
            return achado;
    }
    return nullptr;
}

void proximaColuna(QAbstractItemView& grade) {
    const QAbstractItemModel* modelo = grade.model();
    if (!modelo || modelo->columnCount() == 0 || modelo->rowCount() == 0)
        return;
    const QModelIndex atual = grade.currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    // Stays on the same row: with 4 columns, column 3 gives (3 + 1) % 4 = 0. Without a current
    // cell the walk starts at row 0, column 0.
    const int coluna = atual.isValid() ? (atual.column() + 1) % modelo->columnCount() : 0;
    grade.setCurrentIndex(modelo->index(linha, coluna));
}
} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = new QToolButton(ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    ToolBar1->addWidget(B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The menu is not attached to the window, so its shortcut is live only because the action is
    // also added to the window itself.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, [this] { B_SairClick(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu3->popup(mapToGlobal(ponto)); });

    // Key events go to the focused control, so a filter on the window alone would miss them.
    qApp->installEventFilter(this);
}

TF_Single_Form5::~TF_Single_Form5() {
    qApp->removeEventFilter(this);
}

void TF_Single_Form5::B_SairClick() {
    close();
}

bool TF_Single_Form5::teclaEnter(QWidget* alvo) {
    // Tested before the grid, so that a text editor open inside a cell keeps Enter as a line
    // break.
    if (dentroDe<QPlainTextEdit>(alvo, this) || dentroDe<QTextEdit>(alvo, this))
        return false;
    if (auto* grade = dentroDe<QAbstractItemView>(alvo, this)) {
        proximaColuna(*grade);
        return true;
    }
    focusNextChild();
    return true;
}

bool TF_Single_Form5::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        auto* alvo = static_cast<QWidget*>(objeto);
        // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out;
        // Ctrl+Enter or Shift+Enter still goes to the base. The window() test leaves dialogs and
        // menus their own Enter.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && alvo->window() == this)
            return teclaEnter(alvo);
    }
    return TF_Global_Form5::eventFilter(objeto, evento);
}

} // namespace dialogs
