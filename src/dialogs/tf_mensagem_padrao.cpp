/*
 * Shows one message in a modal window that stays on top, with an optional error sound.
 * MostrarMensagemPadrao builds a window for each call, fills in text, font and sound settings,
 * sizes it and runs it. Centring and sound wait for showEvent, so the settings must be in place
 * before exec.
 */
#include "dialogs/tf_mensagem_padrao.h"

#include "dialogs/som_erro.h"
#include "platform/os/quebras_linha.h"
#include "platform/os/trim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dialogs {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QCoreApplication::translate("dialogs::TF_MensagemPadrao", "Mensagem"));
    // With CustomizeWindowHint only the listed parts appear: there is a title but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    auto* raiz = new QVBoxLayout(this);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* painel = new QVBoxLayout(pnlMsg);
    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    // Messages carry data read from the line (pre-labels, a controller's text): shown as
    // written, never taken for markup.
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    painel->addWidget(lblMsg);
    raiz->addWidget(pnlMsg, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(QCoreApplication::translate("dialogs::TF_MensagemPadrao", "Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnSim =
        new QPushButton(QCoreApplication::translate("dialogs::TF_MensagemPadrao", "&Sim"), this);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnNao =
        new QPushButton(QCoreApplication::translate("dialogs::TF_MensagemPadrao", "&Não"), this);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    for (QPushButton* b : {btnOk, btnSim, btnNao})
        botoes->addWidget(b);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Accepted is 1, so "Sim" ends with 6 and "Não" with 7; both differ from the 1 of "Ok" and the
    // 0 of a rejected dialog.
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted + 5); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Accepted + 6); });
}

void TF_MensagemPadrao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; they must neither move the window again nor repeat the sound.
    if (event->spontaneous())
        return;
    // Centred on the screen, whatever window is behind it.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    if (DisparaSomErro)
        tocarSomErro(ArquivoSomErro);
    // Painted as soon as it is exposed; running other events here would let them close the
    // window before its modal loop has begun.
    update();
}

// Returns once the operator has closed the window; how it was closed is not reported.
void MostrarMensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro,
                           const QString& arquivoSomErro) {
    TF_MensagemPadrao janela;
    QFont fonte = janela.lblMsg->font();
    // Zero or a negative size keeps the label's own font, as a point size must be above zero.
    if (tamanhoFonte > 0)
        fonte.setPointSize(tamanhoFonte);
    janela.lblMsg->setFont(fonte);
    janela.lblMsg->setText(platform::quebrasDeLinha(platform::trim(texto)));
    janela.DisparaSomErro = somErro;
    janela.ArquivoSomErro = arquivoSomErro;
    janela.btnSim->hide();
    janela.btnNao->hide();
    // Wide enough for a sentence in large type, never wider than the screen.
    const QFontMetrics medidas(fonte);
    // The width is the text on one line plus 60, capped at 48 average characters and never below
    // 420. Text 300 wide gives 360, raised to 420; text 2000 wide with characters of 20 is cut to
    // 960 and wraps. The screen limit below comes last and wins even over the 420.
    int largura = std::max(420, std::min(medidas.horizontalAdvance(janela.lblMsg->text()) + 60,
                                         medidas.averageCharWidth() * 48));
    if (QScreen* tela = QApplication::primaryScreen())
        largura = std::min(largura, tela->availableGeometry().width() - 40);
    // The wrapped label needs more height the narrower it is. heightForWidth gives -1 when the
    // layout has no such dependency, and the size hint is used then.
    janela.resize(largura, janela.heightForWidth(largura) > 0 ? janela.heightForWidth(largura)
                                                              : janela.sizeHint().height());
    janela.exec();
}

} // namespace dialogs
