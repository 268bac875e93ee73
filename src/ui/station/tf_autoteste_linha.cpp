/*
 * Runs the self-test of one production line from a modal dialog and shows its outcome. The
 * constructor builds the widgets and wires the buttons; btnExecutarClick checks that nothing is
 * running, hands line, station and time limit to station::executarAutoteste, then fills the table,
 * the notices and the verdict. The flag executando_ spans that call and is what both a second
 * start and reject look at, so every way out of the call must clear it.
 */
#include "ui/station/tf_autoteste_linha.h"

#include "platform/messages/operator_messages.h"
#include "station/autoteste/autoteste_linha.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

namespace ui {

// The line's number is held as a double and shown without decimals, so 12.0 reads as 12.
TF_AutotesteLinha::TF_AutotesteLinha(library::Servicos& servicos, QString estacao,
                                     double idLinhaProducao, const QString& descricaoLinha,
                                     std::function<bool()> emExecucao, QWidget* parent)
    : QDialog(parent)
    , servicos_(servicos)
    , estacao_(std::move(estacao))
    , idLinhaProducao_(idLinhaProducao)
    , emExecucao_(std::move(emExecucao)) {
    setObjectName(QStringLiteral("TF_AutotesteLinha"));
    setWindowTitle(tr("Autoteste da linha"));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    lblLinha = new QLabel(tr("Estação %1, linha %2 - %3")
                              .arg(estacao_)
                              .arg(idLinhaProducao_, 0, 'f', 0)
                              .arg(descricaoLinha),
                          this);
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    raiz->addWidget(lblLinha);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(tr("Prazo por dispositivo"), this));
    spnSegundos = new QSpinBox(this);
    spnSegundos->setObjectName(QStringLiteral("spnSegundos"));
    // The limit is in seconds, from 1 to 600, and becomes the prazo of the test options.
    spnSegundos->setRange(1, 600);
    spnSegundos->setValue(30);
    spnSegundos->setSuffix(QStringLiteral(" s"));
    topo->addWidget(spnSegundos);
    btnExecutar = new QPushButton(tr("&Testar dispositivos"), this);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    topo->addWidget(btnExecutar);
    topo->addStretch(1);
    raiz->addLayout(topo);

    tblResultado = new QTableWidget(0, 6, this);
    tblResultado->setObjectName(QStringLiteral("tblResultado"));
    tblResultado->setHorizontalHeaderLabels({tr("Dispositivo"), tr("Tipo"), tr("Onde"),
                                             tr("Resultado"), tr("Detalhe"), tr("Sinal em")});
    tblResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblResultado->verticalHeader()->setVisible(false);
    // Detalhe, column 4, takes the width that is left; the other columns are fitted to their
    // contents after each run.
    tblResultado->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    raiz->addWidget(tblResultado, 1);
    lblSituacao = new QLabel(this);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    QFont negrito = lblSituacao->font();
    negrito.setBold(true);
    lblSituacao->setFont(negrito);
    raiz->addWidget(lblSituacao);
    mmAvisos = new QPlainTextEdit(this);
    mmAvisos->setObjectName(QStringLiteral("mmAvisos"));
    mmAvisos->setReadOnly(true);
    mmAvisos->setMaximumHeight(90);
    raiz->addWidget(mmAvisos);
    btnSair = new QPushButton(tr("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);

    // Exceptions end here, since they must not leave a slot and run through Qt's event loop. A
    // direct caller of btnExecutarClick receives them itself.
    connect(btnExecutar, &QPushButton::clicked, this, [this] {
        try {
            btnExecutarClick();
        } catch (const std::exception& e) {
            servicos_.mensagens().falhaNaoTratada(QString::fromUtf8(e.what()));
        }
    });
    // reject is virtual, so this reaches the override below and obeys its lock too.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 420);
}

// A request during a run is dropped, not postponed: the dialog stays open afterwards until asked
// again.
void TF_AutotesteLinha::reject() {
    if (!executando_)
        QDialog::reject();
}

void TF_AutotesteLinha::btnExecutarClick() {
    if (executando_)
        return;
    // An empty function counts as a station that is not running. The refusal comes before anything
    // is cleared, so an earlier result stays in the table.
    if (emExecucao_ && emExecucao_()) {
        lblSituacao->setText(tr("Pare a estação antes do autoteste."));
        return;
    }
    // Set before the test starts, because events handled during it can reach this method or reject
    // again.
    executando_ = true;
    btnExecutar->setEnabled(false);
    btnSair->setEnabled(false);
    tblResultado->setRowCount(0);
    mmAvisos->clear();
    lblSituacao->setText(
        tr("Aguardando um sinal de cada dispositivo (até %1 s) ...").arg(spnSegundos->value()));
    station::OpcoesAutoteste opcoes;
    opcoes.idLinhaProducao = idLinhaProducao_;
    opcoes.estacao = estacao_;
    opcoes.prazo = std::chrono::seconds(spnSegundos->value());
    station::ResultadoAutoteste r;
    // Whatever is thrown, the flag and the buttons are restored before it travels on; otherwise
    // the dialog could be neither used nor closed. The terminating signal is not sent in this
    // case.
    try {
        r = station::executarAutoteste(servicos_, opcoes);
    } catch (...) {
        executando_ = false;
        btnExecutar->setEnabled(true);
        btnSair->setEnabled(true);
        throw;
    }
    executando_ = false;
    btnExecutar->setEnabled(true);
    btnSair->setEnabled(true);

    // The rows stay as the core words them: the same text the command prints and the
    // commissioning label carries, whatever the window's language.
    for (const station::DispositivoAutoteste& d : r.dispositivos) {
        // The current row count is the index of the new last row, as the table was emptied before
        // the run.
        const int linha = tblResultado->rowCount();
        tblResultado->insertRow(linha);
        const QStringList celulas{
            d.dispositivo, d.tipo,
            d.onde,        d.passou ? QStringLiteral("OK") : QStringLiteral("FALHOU"),
            d.detalhe,     station::textoPrimeiroSinal(d)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto* item = new QTableWidgetItem(celulas[c]);
            // Column 3 is the result: green for OK, red for FALHOU.
            if (c == 3)
                item->setForeground(d.passou ? QColor(0, 110, 0) : QColor(190, 0, 0));
            tblResultado->setItem(linha, c, item);
        }
    }
    tblResultado->resizeColumnsToContents();
    mmAvisos->setPlainText(r.avisos.join(u'\n'));
    // An unknown line is reported first, ahead of any verdict on devices. Otherwise the failures
    // are counted from the same list as the table: two failed out of five gives "2 de 5".
    if (!r.linhaEncontrada)
        lblSituacao->setText(
            tr("Linha de produção %1 não encontrada.").arg(idLinhaProducao_, 0, 'f', 0));
    else if (r.passou())
        lblSituacao->setText(tr("Todos os dispositivos passaram."));
    else
        lblSituacao->setText(tr("%1 de %2 dispositivos falharam.")
                                 .arg(std::count_if(r.dispositivos.begin(), r.dispositivos.end(),
                                                    [](const auto& d) { return !d.passou; }))
                                 .arg(r.dispositivos.size()));
    // Sent last, so a receiver finds table, notices and verdict filled and the buttons enabled
    // again. A refused start does not send it.
    emit autotesteTerminado();
}

} // namespace ui
