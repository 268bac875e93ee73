/*
 * Builds the common frame of a dialog: a white strip with a text-only tool bar above an empty
 * body. The strip keeps its natural height and the body layout takes the rest; derived windows add
 * their controls to that body through corpo().
 */
#include "dialogs/tf_global_form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace dialogs {

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("<Inserir um Título>"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    PanelTop = new QFrame(this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    // Without this the panel would not paint the white set in its palette.
    PanelTop->setAutoFillBackground(true);
    QPalette branco = PanelTop->palette();
    branco.setColor(QPalette::Window, Qt::white);
    PanelTop->setPalette(branco);
    auto* faixa = new QHBoxLayout(PanelTop);
    faixa->setContentsMargins(2, 2, 2, 2);
    ToolBar1 = new QToolBar(PanelTop);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    faixa->addWidget(ToolBar1);
    raiz->addWidget(PanelTop);

    corpo_ = new QVBoxLayout;
    corpo_->setContentsMargins(6, 6, 6, 6);
    raiz->addLayout(corpo_, 1);
}

} // namespace dialogs
