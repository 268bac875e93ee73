/*
 * Base of the search windows: runs a query, copies its rows into a grid and lets the operator
 * confirm one. reabrir is the central path: it reloads the query and the grid together and selects
 * the first row. The grid's selection and the query's cursor move separately, so sincronizarLinha
 * has to run before the chosen record is read from Query. Searches, double clicks and title clicks
 * go through executarProtegido, while OK and Cancel close the dialog directly.
 */
#include "dialogs/tf_pesquisa_base.h"

#include "dialogs/erro_dialogo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dialogs {

namespace {
QPushButton* botao(QWidget* pai) {
    auto* b = new QPushButton(pai);
    // Enter belongs to the text box (search) and the grid (confirm), never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
} // namespace

// Binds Query to the services' connection but opens nothing; rows appear only with reabrir.
TF_PesquisaBase::TF_PesquisaBase(library::Servicos& servicos, QWidget* parent)
    : QDialog(parent)
    , Query(servicos.conexao())
    , servicos_(servicos) {
    resize(640, 420);

    layoutPrincipal = new QVBoxLayout(this);
    pnlPesquisa = new QWidget(this);
    layoutPrincipal->addWidget(pnlPesquisa);

    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));

    modelo_ = new QueryGridModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(modelo_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid must keep the query's order, because sincronizarLinha turns a row number straight
    // into a record number. Title clicks go to clicarTitulo instead.
    DBGrid1->setSortingEnabled(false);
    QFont negrito = DBGrid1->horizontalHeader()->font();
    negrito.setBold(true);
    DBGrid1->horizontalHeader()->setFont(negrito);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->installEventFilter(this);
    layoutPrincipal->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    B_Tabela = botao(this);
    B_Tabela->hide();
    B_OK = botao(this);
    B_Cancela = botao(this);
    rodape->addWidget(B_Tabela);
    rodape->addStretch(1);
    rodape->addWidget(B_OK);
    rodape->addWidget(B_Cancela);
    layoutPrincipal->addLayout(rodape);

    // Enter is the grid's (confirm, see eventFilter) and the text box's (search); the menus
    // only show it.
    PopupMenu1 = new QMenu(this);
    // The actions are created without text; retraduzir fills them in at the end of the
    // constructor.
    mnuPesquisar = PopupMenu1->addAction(QString());
    mnuPesquisar->setShortcut(Qt::Key_F3);
    mnuOK = PopupMenu1->addAction(QString());
    mnuOK->setShortcut(Qt::Key_Return);
    mnuCancela = PopupMenu1->addAction(QString());
    mnuCancela->setShortcut(Qt::Key_Escape);
    // F3 has no other handler, so its action belongs to the window too and works while the menu is
    // closed.
    addAction(mnuPesquisar);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A table reports the click in its viewport's coordinates, below the header; mapping from the
    // table itself would misplace the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    PopupMenu2 = new QMenu(this);
    mnuLocalizar = PopupMenu2->addAction(QString());
    mnuLocalizar->setShortcut(Qt::Key_Return);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    connect(B_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(mnuOK, &QAction::triggered, this, &QDialog::accept);
    connect(mnuCancela, &QAction::triggered, this, &QDialog::reject);
    connect(mnuPesquisar, &QAction::triggered, this, [this] {
        if (mnuPesquisar->isEnabled())
            executarProtegido(mensagens(), [this] { pesquisar(); });
    });
    connect(mnuLocalizar, &QAction::triggered, this,
            [this] { executarProtegido(mensagens(), [this] { pesquisar(); }); });
    connect(Word_Search, &QLineEdit::returnPressed, this,
            [this] { executarProtegido(mensagens(), [this] { pesquisar(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            executarProtegido(mensagens(), [this] { confirmarDuploClique(); });
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        executarProtegido(mensagens(), [this, coluna] { clicarTitulo(coluna); });
    });
    // Only this class's version can run during construction, so a derived window has to set its
    // own texts in its own constructor.
    TF_PesquisaBase::retraduzir();
}

void TF_PesquisaBase::retraduzir() {
    setWindowTitle(tr("Pesquisa "));
    B_Tabela->setText(tr("&Tabela"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    mnuPesquisar->setText(tr("&Pesquisar"));
    mnuOK->setText(tr("OK"));
    mnuCancela->setText(tr("Cancela"));
    mnuLocalizar->setText(tr("&Localizar"));
}

// Refreshes the texts when a translator is installed or removed while the window exists.
void TF_PesquisaBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
    QDialog::changeEvent(event);
}

// Gives -1 for an empty grid, and row 0 when there are rows but none is current.
int TF_PesquisaBase::linhaAtual() const {
    if (modelo_->rowCount() == 0)
        return -1;
    const QModelIndex atual = DBGrid1->currentIndex();
    return atual.isValid() ? atual.row() : 0;
}

// The old rows go before the query opens, so a failing open leaves an empty grid rather than stale
// data. depoisDeAbrir runs with the rows loaded and before the selection, which depends on the
// columns hidden by then.
void TF_PesquisaBase::reabrir() {
    Query.close();
    modelo_->limpar();
    Query.open();
    modelo_->carregar(Query);
    depoisDeAbrir();
    irParaPrimeira();
}

void TF_PesquisaBase::fechar() {
    Query.close();
    modelo_->limpar();
}

void TF_PesquisaBase::irParaPrimeira() {
    Query.first();
    if (modelo_->rowCount() > 0) {
        int coluna = 0;
        // A hidden cell is no use as the current one, so the first visible column is taken: with
        // columns 0 and 1 hidden, that is 2. The loop stops at the last column even if all are
        // hidden.
        while (coluna < modelo_->columnCount() - 1 && DBGrid1->isColumnHidden(coluna))
            ++coluna;
        DBGrid1->setCurrentIndex(modelo_->index(0, coluna));
    }
}

// Grid rows count from 0 and the query's records from 1, so row 4 becomes moveTo(5). An empty grid
// sends the query to its start.
void TF_PesquisaBase::sincronizarLinha() {
    const int linha = linhaAtual();
    if (linha >= 0)
        Query.moveTo(linha + 1);
    else
        Query.first();
}

void TF_PesquisaBase::confirmarDuploClique() {
    accept();
}

// Queued, so the dialog closes only after the running handler has returned to the event loop.
void TF_PesquisaBase::confirmarDepois() {
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
}

// Enter and the keypad's Enter in the grid act as OK. Returning true consumes the key, so neither
// the table nor the dialog handles it a second time; other events pass on unchanged.
bool TF_PesquisaBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            mnuOK->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dialogs
