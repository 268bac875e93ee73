/*
 * Binds the typed text to the WordSearch parameter of a statement that the caller has already put
 * in Query, and returns the chosen row. Open runs the dialog, and showing it opens the query
 * through FormShow. After OK, Open copies the whole row into Results before closing the query, so
 * GetResults works without it.
 */
#include "dialogs/tf_pesquisa_global.h"

#include "dialogs/erro_dialogo.h"
#include "dialogs/pesquisa_sql.h"
#include "platform/messages/operator_messages.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dialogs {

TF_PesquisaGlobal::TF_PesquisaGlobal(library::Servicos& servicos, QWidget* parent)
    : TF_PesquisaBase(servicos, parent) {
    auto* layout = new QVBoxLayout(pnlPesquisa);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* linhaTexto = new QHBoxLayout;
    Word_Search->setText(QStringLiteral("%"));
    B_Pesquisa = new QPushButton(pnlPesquisa);
    B_Pesquisa->setAutoDefault(false);
    linhaTexto->addWidget(Word_Search, 1);
    linhaTexto->addWidget(B_Pesquisa);
    layout->addLayout(linhaTexto);

    auto* modos = new QHBoxLayout;
    lblModo_ = new QLabel(pnlPesquisa);
    modos->addWidget(lblModo_);
    RadioButton1 = new QRadioButton(pnlPesquisa);
    RadioButton2 = new QRadioButton(pnlPesquisa);
    RadioButton3 = new QRadioButton(pnlPesquisa);
    RadioButton1->setChecked(true);
    modos->addWidget(RadioButton1);
    modos->addWidget(RadioButton2);
    modos->addWidget(RadioButton3);
    modos->addStretch(1);
    layout->addLayout(modos);

    connect(B_Pesquisa, &QPushButton::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { B_PesquisaClick(); }); });
    TF_PesquisaGlobal::retraduzir();
}

void TF_PesquisaGlobal::retraduzir() {
    TF_PesquisaBase::retraduzir();
    B_Pesquisa->setText(tr("&Pesquisar"));
    lblModo_->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton3->setText(tr("Finalizado por"));
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    TF_PesquisaBase::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimized window
    // returns. Skipping it keeps the typed text and the rows.
    if (!event->spontaneous())
        executarProtegido(mensagens(), [this] { FormShow(); });
}

void TF_PesquisaGlobal::FormShow() {
    mnuPesquisar->setEnabled(WordSearch);
    // The text is cleared before the first search, which therefore binds "%%" in the mode checked
    // at construction.
    Word_Search->clear();
    pnlPesquisa->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        B_PesquisaClick();
    }
    reabrir();
}

// The text "ana" is bound as "%ANA%", "ANA%" or "%ANA" by mode. Since it is put in upper case, the
// caller's statement has to compare with upper-case text.
void TF_PesquisaGlobal::B_PesquisaClick() {
    const QString texto = removerBrancos(Word_Search->text()).toUpper();
    QString valor;
    if (RadioButton2->isChecked())
        valor = texto + u'%';
    else if (RadioButton3->isChecked())
        valor = u'%' + texto;
    else
        valor = u'%' + texto + u'%';
    Query.paramByName(QStringLiteral("WordSearch")).setAsString(valor);
    reabrir();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int coluna) {
    if (coluna < 0 || coluna >= modelo()->nomes().size())
        return;
    // Kept so that a statement the database rejects with the new ordering can be put back and
    // reopened, leaving the user with rows.
    const QString anterior = Query.sql();
    Query.setSql(statementOrdenado(anterior, modelo()->nomes().at(coluna)));
    try {
        reabrir();
    } catch (const std::exception&) {
        mensagens().error(QString(), tr("Erro no filtro!"));
        Query.setSql(anterior);
        reabrir();
    }
}

// Results is refilled on OK alone; a cancelled Open returns Null and leaves the earlier row there.
db::Variant TF_PesquisaGlobal::Open() {
    const bool ok = exec() == QDialog::Accepted;
    db::Variant resultado;
    try {
        if (ok) {
            sincronizarLinha();
            resultado = Query.field(ResultField - 1).value();
            Results.clear();
            for (int i = 0; i < Query.fieldCount(); ++i)
                Results.push_back(Query.field(i).value());
        }
    } catch (...) {
        fechar();
        throw;
    }
    // Closing comes last, as the fields are read from the open query.
    fechar();
    return resultado;
}

// With three columns, 1 gives Results[0] and 3 gives Results[2], while 0 and 4 give Null.
db::Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > int(Results.size()))
        return {};
    return Results[size_t(index - 1)];
}

} // namespace dialogs
