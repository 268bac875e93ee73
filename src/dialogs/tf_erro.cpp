/*
 * Shows a failure to the operator and handles the failures marked as accounting inconsistencies.
 * Translate is the entry: it picks a new window, the inconsistency window or the translated text,
 * and control returns once the operator has closed what was shown. The database supplies the
 * translation and keeps the inconsistencies, through statements fetched by name from the catalog.
 * Problems met on the way are shown or logged and do not leave Translate.
 */
#include "dialogs/tf_erro.h"

#include "database/statement_catalog.h"
#include "dialogs/tf_processar_contabilizacao_inconsistencia.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/os/quebras_linha.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <memory>

namespace dialogs {

namespace {
Q_LOGGING_CATEGORY(lcErro, "station.erro")

QString textoDe(const std::exception_ptr& falha) {
    // Rethrowing is the way to get at the type behind an exception_ptr; anything not derived from
    // std::exception carries no readable text and gets a fixed one.
    try {
        std::rethrow_exception(falha);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Falha desconhecida.");
    }
}

// Passes the raw message as parameter "1" and reads the field of the row the query stands on after
// opening. Database errors go to the caller, which falls back to the raw text.
QString traducao(db::Connection& base, const QString& mensagem) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("MensagemErro")));
    q.paramByName(QStringLiteral("1")).setAsString(mensagem);
    q.open();
    return q.fieldByName(QStringLiteral("mensagem")).asString();
}

// The window's background: white with a red band along the top edge and a pale fade
// behind the button, drawn here (no image file to ship). Its transparent middle keeps the
// message on white.
QPixmap artworkFundo(const QSize& tamanho) {
    QPixmap fundo(tamanho);
    // A new pixmap has undefined content, so it is cleared before painting.
    fundo.fill(Qt::transparent);
    QPainter p(&fundo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient faixa(0, 0, tamanho.width(), 0);
    faixa.setColorAt(0, QColor(0x9a, 0x1c, 0x1c));
    faixa.setColorAt(1, QColor(0xd4, 0x4a, 0x3a));
    p.fillRect(QRect(0, 0, tamanho.width(), 6), faixa);
    // The fade covers the lowest 30 percent: with a height of 260 it starts at 182, fully
    // transparent, and reaches its full colour at the bottom edge.
    QLinearGradient base(0, tamanho.height() * 0.7, 0, tamanho.height());
    base.setColorAt(0, QColor(255, 255, 255, 0));
    base.setColorAt(1, QColor(0xf3, 0xe6, 0xe4));
    p.fillRect(QRect(0, int(tamanho.height() * 0.7), tamanho.width(), tamanho.height()), base);
    return fundo;
}

// Run for its effect in the database: the result is not read.
void gravarInconsistencias(db::Connection& base) {
    db::Query q(base);
    q.setSql(database::statementSql(QStringLiteral("GravaInconsistencias")));
    q.open();
}

// Both steps or neither, as the suite's block.
void zerarInconsistencias(db::Connection& base) {
    db::Transaction transacao(base);
    db::Query zera(base);
    zera.setSql(database::statementSql(QStringLiteral("ZeraInconsistencias")));
    zera.open();
    db::Query apaga(base);
    apaga.setSql(database::statementSql(QStringLiteral("ApagaInconsistencias")));
    apaga.execSql();
    // Reached only when both statements succeeded; an exception from either one skips it.
    transacao.commit();
}
} // namespace

// Keeps references to the services and their connection, so both must outlive the window. The
// widgets are built once; each message only replaces the text.
TF_Erro::TF_Erro(library::Servicos& servicos, QWidget* parent)
    : QDialog(parent)
    , servicos_(servicos)
    , base_(servicos.conexao()) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QCoreApplication::translate("dialogs::TF_Erro", "Mensagem"));
    // Frameless also means no close box: the window is left by the button, the menu or the
    // keyboard.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::Base, Qt::white);
    setPalette(branco);
    // Without a title bar the window still needs an edge on a white desktop.
    setStyleSheet(QStringLiteral("QDialog#F_Erro { border: 2px solid #9a1c1c; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The artwork is drawn once at 520 x 260 and stretched to the label, which resizeEvent keeps
    // as large as the window.
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->setPixmap(artworkFundo(QSize(520, 260)));
    // The label is in no layout and shares the window's area with the other widgets, so it has to
    // stay at the bottom of the stack.
    Image1->lower();

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 16, 16, 12);
    auto* linha = new QHBoxLayout;
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignTop);
    linha->addWidget(Image2);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameStyle(QFrame::NoFrame);
    // The artwork shows through around the text, as on the window's margins.
    QPalette transparente = Memo1->palette();
    transparente.setColor(QPalette::Base, Qt::transparent);
    Memo1->setPalette(transparente);
    Memo1->viewport()->setAutoFillBackground(false);
    QFont fonte = Memo1->font();
    // pointSize() is -1 for a font sized in pixels; the maximum then gives 11 as well.
    fonte.setPointSize(std::max(fonte.pointSize(), 11));
    Memo1->setFont(fonte);
    linha->addWidget(Memo1, 1);
    raiz->addLayout(linha, 1);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QCoreApplication::translate("dialogs::TF_Erro", "&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setMinimumWidth(90);
    raiz->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(
        QCoreApplication::translate("dialogs::TF_Erro", "Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QCoreApplication::translate("dialogs::TF_Erro", "Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    // A menu's action answers its shortcut only where it is attached; adding it to the window
    // makes Enter close the message while the menu is shut.
    addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Copiarinformaestcnicas1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    // Replaces the text box's own context menu with the one built above.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(Memo1->mapToGlobal(ponto)); });

    resize(520, 260);
}

// Image1 is outside the layout, so its size has to follow the window by hand.
void TF_Erro::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    Image1->setGeometry(rect());
}

void TF_Erro::Translate(const QString& mensagem) noexcept {
    try {
        // A failure raised while the window is already up (a timer of another window)
        // gets a window of its own instead of taking this one over.
        if (isVisible()) {
            // Not visible yet, so the nested call takes the normal path below and goes no deeper.
            // It blocks until closed, and the first window keeps its text and its raw message.
            TF_Erro outra(servicos_);
            outra.Translate(mensagem);
            return;
        }
        // The mark is searched anywhere in the raw message, before translation, and with exact
        // case.
        if (mensagem.contains(kMarcaInconsistencia)) {
            try {
                mostrarInconsistencias();
            } catch (...) {
                // The inconsistencies could not be shown: the operator still learns why.
                mostrarTraduzida(textoDe(std::current_exception()));
            }
            // A marked message ends here; its own text is not shown after the report.
            return;
        }
        mostrarTraduzida(mensagem);
    } catch (...) {
        // Last resort when no window could be shown: the log keeps the raw message, and the
        // exception stops here because the method is noexcept.
        qCCritical(lcErro).noquote() << "failure not shown:" << mensagem;
    }
}

void TF_Erro::mostrarTraduzida(const QString& mensagem) {
    // Stored before the translation is tried, so that the copy command has the raw text even if
    // the database fails.
    sMensagemTecnica = mensagem;
    QString texto;
    try {
        texto = traducao(base_, mensagem);
    } catch (const std::exception& e) {
        qCWarning(lcErro).noquote() << "translation failed:" << QString::fromUtf8(e.what());
        texto = mensagem;
    }
    Memo1->setPlainText(platform::quebrasDeLinha(texto));
    centralizar();
    // Blocks until SpeedButton1Click or Escape ends the dialog; the result is not used.
    exec();
}

// The order matters: the rows are recorded first, then the window's query reads them, and only
// after it closes are they cleared. If recording fails, nothing is cleared and the failure goes to
// Translate.
void TF_Erro::mostrarInconsistencias() {
    gravarInconsistencias(base_);
    try {
        TF_ProcessarContabilizacaoInconsistencia janela(servicos_);
        janela.reabrir();
        if (!janela.Q_Inconsistencia.isEmpty())
            janela.exec();
    } catch (...) {
        // A failed clearing is only logged here, so that the throw below still passes on the first
        // failure, the one the operator needs to see.
        try {
            zerarInconsistencias(base_);
        } catch (const std::exception& e) {
            qCWarning(lcErro).noquote()
                << "inconsistencies not cleared:" << QString::fromUtf8(e.what());
        }
        throw;
    }
    // With no earlier failure to protect, an error in clearing goes up and is shown by Translate.
    zerarInconsistencias(base_);
}

// Uses the primary screen when the window has none. With 1920 x 1080 available and a window of 520
// x 260, the corner goes to (959 - 259, 539 - 129) = (700, 410).
void TF_Erro::centralizar() {
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

// Shared by the button and the Fechar action.
void TF_Erro::SpeedButton1Click() {
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click() {
    // The shown text is read from the window and the raw one from sMensagemTecnica, with an empty
    // line between the two blocks.
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(),
                             QString(), QStringLiteral("****** Mensagem Técnica ******"),
                             sMensagemTecnica};
    QGuiApplication::clipboard()->setText(linhas.join(u'\n'));
}

} // namespace dialogs
