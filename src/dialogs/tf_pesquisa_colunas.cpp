/*
 * Runs a modal search over a statement kept as lines in linhas_. abrir stores the lines, opens the
 * query, fills the boxes from its columns and shows the dialog. From then on a search swaps the
 * condition and a title click swaps the ordering, each starting from the lines the last step left,
 * and each sends the joined text to the query and reopens it. Derived classes supply the
 * comparisons, the wrapped statement and the caption of the search button.
 */
#include "dialogs/tf_pesquisa_colunas.h"

#include "dialogs/erro_dialogo.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace dialogs {

namespace {
// The comparisons named by a word; the operators read the same in every language.
[[maybe_unused]] const char* const kComparacoesComNome[] = {
    QT_TRANSLATE_NOOP("dialogs::TF_PesquisaColunas", "Contendo"),
    QT_TRANSLATE_NOOP("dialogs::TF_PesquisaColunas", "Iniciado"),
    QT_TRANSLATE_NOOP("dialogs::TF_PesquisaColunas", "Finalizado")};
} // namespace

TF_PesquisaColunas::TF_PesquisaColunas(library::Servicos& servicos, const QStringList& comparacoes,
                                       QWidget* parent)
    : TF_PesquisaBase(servicos, parent) {
    auto* layout = new QGridLayout(pnlPesquisa);
    layout->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(pnlPesquisa);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(pnlPesquisa);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The name goes in twice, as text and as data. The text changes with the language, while the
    // data stays fixed for comparacaoEscolhida.
    for (const QString& comparacao : comparacoes)
        ComboBox2->addItem(comparacao, comparacao);
    botaoPesquisa = new QPushButton(pnlPesquisa);
    botaoPesquisa->setAutoDefault(false);
    layout->addWidget(ComboBox1, 0, 0);
    layout->addWidget(ComboBox2, 0, 1);
    layout->addWidget(Word_Search, 0, 2);
    layout->addWidget(botaoPesquisa, 0, 3);
    layout->setColumnStretch(2, 1);

    auto* caixas = new QHBoxLayout;
    RadioMaiuscula = new QRadioButton(pnlPesquisa);
    RadioMinuscula = new QRadioButton(pnlPesquisa);
    RadioIdentico = new QRadioButton(pnlPesquisa);
    RadioMaiuscula->setChecked(true);
    caixas->addWidget(RadioMaiuscula);
    caixas->addWidget(RadioMinuscula);
    caixas->addWidget(RadioIdentico);
    caixas->addStretch(1);
    layout->addLayout(caixas, 1, 0, 1, 4);

    connect(botaoPesquisa, &QPushButton::clicked, this,
            [this] { executarProtegido(mensagens(), [this] { pesquisar(); }); });
    // Virtual calls do not reach derived classes from a constructor, so each derived constructor
    // calls its own retraduzir once its button pointer is set.
    TF_PesquisaColunas::retraduzir();
}

void TF_PesquisaColunas::retraduzir() {
    TF_PesquisaBase::retraduzir();
    // Translates from the data rather than the shown text, so a second change of language still
    // finds its source word. An operator such as "<=" has no translation and comes back as it is.
    for (int i = 0; i < ComboBox2->count(); ++i) {
        const QByteArray nome = ComboBox2->itemData(i).toString().toUtf8();
        ComboBox2->setItemText(
            i, QCoreApplication::translate("dialogs::TF_PesquisaColunas", nome.constData()));
    }
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
}

QString TF_PesquisaColunas::comparacaoEscolhida() const {
    return ComboBox2->currentData().toString();
}

// Upper case is the fallback, matching the button checked in the constructor.
CaixaPesquisa TF_PesquisaColunas::caixa() const {
    if (RadioMinuscula->isChecked())
        return CaixaPesquisa::Minusculas;
    if (RadioIdentico->isChecked())
        return CaixaPesquisa::Identico;
    return CaixaPesquisa::Maiusculas;
}

QStringList TF_PesquisaColunas::colunasPesquisaveis() const {
    return modelo()->nomes();
}

// Without pgWordSearch the search panel is hidden and the combo boxes are left as they were. The
// query is closed on every way out, and a failure is passed on to the caller.
db::Variant TF_PesquisaColunas::abrir(const QStringList& linhas, int resultField, int defaultField,
                                      int defaultOperator, pgStyle style) {
    ResultField = resultField;
    linhas_ = linhas;
    db::Variant resultado;
    try {
        Query.setSql(linhas_.join(u'\n'));
        reabrir();
        const bool comPesquisa = style == pgWordSearch;
        botaoPesquisa->setVisible(comPesquisa);
        pnlPesquisa->setVisible(comPesquisa);
        mnuPesquisar->setEnabled(comPesquisa);
        // The column names are known once the query is open, so the boxes are filled after
        // reabrir.
        if (comPesquisa) {
            ComboBox1->clear();
            ComboBox1->addItems(colunasPesquisaveis());
            // The defaults count from 1: 1 selects entry 0, and 0 gives -1, which leaves the box
            // without a choice.
            ComboBox1->setCurrentIndex(defaultField - 1);
            ComboBox2->setCurrentIndex(defaultOperator - 1);
            prepararFoco();
        }
        if (exec() == QDialog::Accepted) {
            // The query may stand on another row than the grid, so it is moved before the field is
            // read. A ResultField of 2 reads field 1.
            sincronizarLinha();
            resultado = Query.field(ResultField - 1).value();
        }
    } catch (...) {
        fechar();
        throw;
    }
    fechar();
    return resultado;
}

bool TF_PesquisaColunas::executarPesquisa() {
    const QString operador = comparacaoEscolhida();
    const Comparacao c = comparacao(operador, valorPesquisa(Word_Search->text(), caixa()));
    QString condicao = linhaCondicao(ComboBox1->currentText(), caixa(), operador);
    const QString adicional = condicaoAdicional();
    // The extra line travels in the same string as the condition, so trocarCondicao receives both
    // together.
    if (!adicional.isEmpty())
        condicao += u'\n' + adicional;
    linhas_ = trocarCondicao(linhas_, condicao);
    Query.setSql(linhas_.join(u'\n'));
    // The value is bound after setSql because its parameter belongs to the new condition text.
    Query.paramByName(parametroValor()).setAsString(c.valorLigado);
    reabrir();
    return Query.recordCount() == 1;
}

void TF_PesquisaColunas::DBGrid1TitleClick(int coluna) {
    if (coluna < 0 || coluna >= modelo()->nomes().size())
        return;
    linhas_ = trocarOrdem(linhas_, QStringLiteral("ORDER BY ") +
                                       identificador(modelo()->nomes().at(coluna)));
    Query.setSql(linhas_.join(u'\n'));
    reabrir();
}

} // namespace dialogs
