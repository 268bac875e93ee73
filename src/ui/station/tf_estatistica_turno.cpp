/*
 * Shows the statistics of a line's shifts for one production day in two tables and prints them
 * through a preview. The constructor only builds empty tables; carregar reads the figures and
 * fills both, and may be called again to refresh. The figures are kept in estatisticas_, from
 * which the tables and the report are both made, so a printout matches what the window shows.
 * Until carregar has succeeded once, there are no figures to print.
 */
#include "ui/station/tf_estatistica_turno.h"

#include "dialogs/tf_preview.h"
#include "platform/messages/operator_messages.h"
#include "ui/station/colunas_estatistica.h"
#include "ui/station/relatorio_estatistica_turno.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace ui {

namespace {
// Read-only table whose columns follow their contents; pai owns it.
QTableWidget* novaTabela(QWidget* pai, const QString& nome) {
    auto* tabela = new QTableWidget(pai);
    tabela->setObjectName(nome);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionMode(QAbstractItemView::NoSelection);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return tabela;
}

// Replaces the whole content. clear also drops the headings but keeps the dimensions, so columns,
// headings and rows are all set anew, the column count first because labels go only to existing
// columns.
void preencher(QTableWidget* tabela, const QStringList& titulos,
               const std::vector<QStringList>& linhas) {
    tabela->clear();
    tabela->setColumnCount(int(titulos.size()));
    tabela->setHorizontalHeaderLabels(titulos);
    tabela->setRowCount(int(linhas.size()));
    for (int l = 0; l < int(linhas.size()); ++l) {
        for (int c = 0; c < int(linhas[l].size()); ++c) {
            auto* item = new QTableWidgetItem(linhas[l][c]);
            // The first column holds the name or code and is left-aligned; the figures after it
            // are right-aligned.
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            tabela->setItem(l, c, item);
        }
    }
}
} // namespace

TF_EstatisticaTurno::TF_EstatisticaTurno(library::Servicos& servicos, double idLinhaProducao,
                                         QString descricaoLinha, QDate dia,
                                         std::vector<station::Turno> turnos, QWidget* parent)
    : QDialog(parent)
    , servicos_(servicos)
    , idLinhaProducao_(idLinhaProducao)
    , descricaoLinha_(std::move(descricaoLinha))
    , dia_(dia)
    , turnos_(std::move(turnos)) {
    setObjectName(QStringLiteral("TF_EstatisticaTurno"));
    setWindowTitle(tr("Estatística por Turno"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo =
        new QLabel(tr("Linha: %1    Dia de produção: %2")
                       .arg(descricaoLinha_, dia_.toString(QStringLiteral("dd/MM/yyyy"))),
                   this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    titulo->setFont(fonte);
    raiz->addWidget(titulo);
    gridTurnos = novaTabela(this, QStringLiteral("gridTurnos"));
    raiz->addWidget(gridTurnos, 1);
    gridRejeicoes = novaTabela(this, QStringLiteral("gridRejeicoes"));
    raiz->addWidget(gridRejeicoes, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnImprime = new QPushButton(tr("&Imprime"), this);
    btnImprime->setObjectName(QStringLiteral("btnImprime"));
    btnSair = new QPushButton(tr("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    botoes->addWidget(btnImprime);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);
    // Failures while printing are reported here instead of leaving the slot.
    connect(btnImprime, &QPushButton::clicked, this, [this] {
        try {
            btnImprimeClick();
        } catch (const std::exception& e) {
            servicos_.mensagens().falhaNaoTratada(QString::fromUtf8(e.what()));
        }
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(980, 480);
}

// Reads into a local list first. If one shift fails to load, the exception leaves the former
// figures and both tables as they were.
void TF_EstatisticaTurno::carregar(const QDateTime& agora) {
    std::vector<station::EstatisticaTurno> lidas;
    for (const station::Turno& turno : turnos_)
        lidas.push_back(station::lerEstatisticaTurno(servicos_.conexao(), idLinhaProducao_, turno,
                                                     dia_, agora));
    estatisticas_ = std::move(lidas);

    std::vector<QStringList> linhas;
    for (const station::EstatisticaTurno& e : estatisticas_)
        linhas.push_back(colunasEstatistica(e));
    preencher(gridTurnos, titulosEstatistica(), linhas);

    // One column per shift between code and total: three shifts make five columns. The headings
    // come from turnos_ and the figures were read in that same order, which is what puts a count
    // under its shift. A row with counts 2, 0 and 1 fills columns 1 to 3, its total column 4.
    QStringList titulos{tr("Rejeições por código")};
    for (const station::Turno& turno : turnos_)
        titulos << turno.nome;
    titulos << tr("Total");
    linhas.clear();
    for (const LinhaRejeicao& r : rejeicoesPorCodigo(estatisticas_)) {
        QStringList textos{r.codigo};
        for (int n : r.porTurno)
            textos << QString::number(n);
        textos << QString::number(r.total);
        linhas.push_back(textos);
    }
    preencher(gridRejeicoes, titulos, linhas);
}

void TF_EstatisticaTurno::btnImprimeClick() {
    // Built from the figures already loaded, without reading the database again. It is a local
    // object and outlives the preview, which is deleted before this method returns.
    RelatorioEstatisticaTurno relatorio(descricaoLinha_, dia_, estatisticas_);
    // The preview is a child of this dialog and could be destroyed with it while Execute runs. The
    // QPointer then turns null and the delete below does nothing, instead of freeing it twice.
    QPointer<dialogs::TF_Preview> preview = new dialogs::TF_Preview(servicos_.mensagens(), this);
    try {
        preview->Execute(relatorio);
    } catch (...) {
        // Deleted on failure as well, or each failed preview would remain as a child until the
        // dialog goes; the exception then continues to the click handler.
        delete preview.data();
        throw;
    }
    delete preview.data();
}

} // namespace ui
