/*
 * Runs the station window, where an operator picks a line and a day, starts or stops automatic
 * production and follows the day's log. Clicks are handed to the controller, whose signals come
 * back as button state, counts and log lines. Window and controller share contexto_, which holds
 * the current line and the queries reached through comConsultas. FormShow has to load the lines
 * first, because the processes, the parameters and the grid are read for the current line. The
 * grid reads MainTable a page at a time and starts again from the newest rows when the line or the
 * day changes.
 */
#include "ui/station/tf_producao_automatizada.h"

#include "database/statement_catalog.h"
#include "dialogs/tf_preview.h"
#include "library/database_functions.h"
#include "library/library_globals.h"
#include "library/settings.h"
#include "platform/db/connection.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/format_settings.h"
#include "station/acompanhamento/diario.h"
#include "station/controle/execucao_estacao.h"
#include "station/cor_mensagem.h"
#include "station/leitura/tipo_equipamento.h"
#include "station/modelos_dispositivos.h"
#include "station/port_is_open.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_thread_leitura.h"
#include "ui/library/station_opening.h"
#include "ui/station/campo_data.h"
#include "ui/station/painel_estado.h"
#include "ui/station/producao_grid_model.h"
#include "ui/station/relatorio_lista_erros.h"
#include "ui/station/tf_autoteste_linha.h"
#include "ui/station/tf_estatistica_turno.h"
#include "ui/station/tf_previa_etiqueta.h"
#include "ui/station/tf_servico_balanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// A page is several screenfuls; the key of the first page is above every row's.
constexpr int kLinhasPorPagina = 200;
constexpr double kAntesDeTudo = 1e30;
// The operator's texts are the Portuguese source strings of the catalogs (i18n/).
const char* const kIniciar = QT_TRANSLATE_NOOP("ui::TF_ProducaoAutomatizada", "Iniciar");
// These constants hold the untranslated source text. QT_TRANSLATE_NOOP just marks it for the
// translation tools, so each use has to pass it through translate with the same context.
const char* const kParar = QT_TRANSLATE_NOOP("ui::TF_ProducaoAutomatizada", "Parar");
const char* const kCaptionAsuan =
    QT_TRANSLATE_NOOP("ui::TF_ProducaoAutomatizada", "Produção Automática - Asuan");
const char* const kCaptionSerial = QT_TRANSLATE_NOOP(
    "ui::TF_ProducaoAutomatizada", "Produção Automática - Conexão Balança/Leitor Serial");
// The progress texts the core writes, shown in the session's language.
const char* const kTextosProgresso[] = {
    QT_TRANSLATE_NOOP("station", "Parado"),
    QT_TRANSLATE_NOOP("station", "Aguardando iniciar o processo..."),
    QT_TRANSLATE_NOOP("station", "Aguardando a pesagem..."),
    QT_TRANSLATE_NOOP("station", "ERP Disponível - Aguardando..."),
    QT_TRANSLATE_NOOP("station", "Lendo Peso..."),
    QT_TRANSLATE_NOOP("station", "ERP Disponível - Aguardando Retorno Server Aplipack..."),
    QT_TRANSLATE_NOOP("station", "Executando Processo..."),
    QT_TRANSLATE_NOOP("station", "ERP Disponível - Aguardando Retorno..."),
    QT_TRANSLATE_NOOP("station", "Processando Retorno..."),
};

// A progress text as the operator reads it: a known text in the session's language, the
// reason after "Parado: " or a restart's wait as it came (a failure's own words).
QString progressoTraduzido(const QString& texto) {
    // The comparison is on the whole text. "Parado" is translated here, while "Parado: sem rede"
    // falls through to the prefix case below, which translates the first word and keeps "sem rede"
    // as it came.
    for (const char* conhecido : kTextosProgresso)
        if (texto == QString::fromUtf8(conhecido))
            return QCoreApplication::translate("station", conhecido);
    const QString parado = QStringLiteral("Parado: ");
    if (texto.startsWith(parado))
        return QCoreApplication::translate("station", "Parado") + QStringLiteral(": ") +
               texto.mid(parado.size());
    return texto;
}

QFrame* amostraDeCor(const QColor& cor, QWidget* parent) {
    auto* painel = new QFrame(parent);
    painel->setFrameShape(QFrame::Box);
    painel->setFixedSize(28, 16);
    // Without this the frame would not paint the palette's Window colour and the parent would show
    // through.
    painel->setAutoFillBackground(true);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, cor);
    painel->setPalette(p);
    return painel;
}
} // namespace

// The start panel's colours: everything filled in, station, line or date still missing, and
// running.
const QColor TF_ProducaoAutomatizada::corPronto{0, 128, 0};
const QColor TF_ProducaoAutomatizada::corNaoPronto{160, 160, 164};
const QColor TF_ProducaoAutomatizada::corExecutando{204, 0, 0};

// Builds the window and its queries but reads no lines or log rows; that waits for FormShow. An
// empty fabrica is replaced by one made from the installation's services, so a caller can supply
// its own reading body. controlador_ is given contexto_, so contexto_ has to be declared before it
// in the class: members are initialised in the order of declaration, whatever the order of this
// list.
TF_ProducaoAutomatizada::TF_ProducaoAutomatizada(library::Servicos& servicos,
                                                 station::FabricaCorpoLeitura fabrica,
                                                 QWidget* parent)
    : QDialog(parent)
    , servicos_(servicos)
    , contexto_(std::make_shared<station::StationContext>(servicos))
    , controlador_(new station::ControladorEstacao(
          contexto_,
          fabrica ? std::move(fabrica)
                  : station::fabricaThreadLeitura(station::servicosDaInstalacao(servicos)),
          this))
    , MainTable(servicos.conexao())
    , Q_ListError(servicos.conexao())
    , gridModel_(new ProducaoGridModel(this))
    , situacao_(station::iniciosTurno(servicos.configuracao().shifts)) {
    setObjectName(QStringLiteral("F_ProducaoAutomatizada"));
    setWindowTitle(QCoreApplication::translate("ui::TF_ProducaoAutomatizada", kCaptionAsuan));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(1100, 700);
    // The day's rows a page at a time, so that the refresh after every box reads a
    // screenful whatever the size of the day and of the history.
    MainTable.setSql(database::statementSql(QStringLiteral("MainTablePagina")));
    // Whether the day's newest page is found by walking the index or by sorting the day
    // depends on the day's size, which a plan made once for unknown values cannot know.
    MainTable.setPlanoPorExecucao(true);
    Q_ListError.setSql(database::statementSql(QStringLiteral("Q_ListError")));
    ppRListError = std::make_unique<RelatorioListaErros>(Q_ListError);
    // The widgets must exist before ligarSinais connects them. The progress field received its
    // first text before its signal was connected, so its colour is set once by hand.
    montarControles();
    ligarSinais();
    edtprogressoChange();
}

// The controller is deleted in this body and not left to its parent. Members are destroyed after
// the body, and child objects after the members, so as a mere child it would outlive the queries
// and the window's share of the context.
TF_ProducaoAutomatizada::~TF_ProducaoAutomatizada() {
    // A window destroyed without being closed still must not leave a run going: the
    // controller stops and joins every run it started before anything the runs use goes.
    delete controlador_;
}

// Builds the window from top to bottom: choices and start panel, progress, state panel, grid,
// legend and log. The actions are connected later in ligarSinais; what is wired here is what the
// grid needs to fetch further pages and to fit its columns and rows.
void TF_ProducaoAutomatizada::montarControles() {
    auto* raiz = new QVBoxLayout(this);

    // Line, date, station and the start button.
    auto* topo = new QGridLayout;
    Label1 = new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Linha de Produção"), this);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(260);
    Label2 = new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Data de Produção"), this);
    cxDateEdit1 = new CampoData(this);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setMinimumWidth(120);
    Label3 = new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Estação de Trabalho"), this);
    edtestacao = new QLineEdit(this);
    edtestacao->setObjectName(QStringLiteral("edtestacao"));
    edtestacao->setEnabled(false);
    // Disabled, as the design has it, but the operator must still read the name.
    QPalette paletaEstacao = edtestacao->palette();
    paletaEstacao.setColor(QPalette::Disabled, QPalette::Text,
                           paletaEstacao.color(QPalette::Active, QPalette::Text));
    edtestacao->setPalette(paletaEstacao);
    Label1->setBuddy(DBLookupComboBox1);
    Label3->setBuddy(edtestacao);

    btnatualizar = new QToolButton(this);
    btnatualizar->setObjectName(QStringLiteral("btnatualizar"));
    btnatualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnatualizar->setIconSize(QSize(28, 28));
    btnatualizar->setToolTip(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Atualiza Informações"));
    btnTabelaErros = new QToolButton(this);
    btnTabelaErros->setObjectName(QStringLiteral("btnTabelaErros"));
    btnTabelaErros->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnTabelaErros->setIconSize(QSize(28, 28));
    btnTabelaErros->setToolTip(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Tabela de Erros PLC/ERP"));
    btnEstatisticaTurno = new QToolButton(this);
    btnEstatisticaTurno->setObjectName(QStringLiteral("btnEstatisticaTurno"));
    btnEstatisticaTurno->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    btnEstatisticaTurno->setIconSize(QSize(28, 28));
    btnEstatisticaTurno->setToolTip(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Estatística por Turno"));
    btnServicoBalanca = new QToolButton(this);
    btnServicoBalanca->setObjectName(QStringLiteral("btnServicoBalanca"));
    btnServicoBalanca->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    btnServicoBalanca->setIconSize(QSize(28, 28));
    btnServicoBalanca->setToolTip(QCoreApplication::translate("ui::TF_ProducaoAutomatizada",
                                                              "Captura e reprodução da balança"));
    btnAutoteste = new QToolButton(this);
    btnAutoteste->setObjectName(QStringLiteral("btnAutoteste"));
    btnAutoteste->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnAutoteste->setIconSize(QSize(28, 28));
    btnAutoteste->setToolTip(QCoreApplication::translate("ui::TF_ProducaoAutomatizada",
                                                         "Autoteste dos dispositivos da linha"));

    // The state colour belongs to this panel. btnInicio is flat and fills it, so
    // pintarPainelInicio changes a single palette, and disabling the panel disables the button
    // inside it.
    pnInicio = new QFrame(this);
    pnInicio->setObjectName(QStringLiteral("pnInicio"));
    pnInicio->setAutoFillBackground(true);
    pnInicio->setMinimumSize(160, 56);
    btnInicio = new QPushButton(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", kIniciar), pnInicio);
    btnInicio->setObjectName(QStringLiteral("btnInicio"));
    btnInicio->setFlat(true);
    btnInicio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont fonteBotao = btnInicio->font();
    fonteBotao.setPointSize(fonteBotao.pointSize() + 6);
    fonteBotao.setBold(true);
    btnInicio->setFont(fonteBotao);
    QPalette paletaBotao = btnInicio->palette();
    paletaBotao.setColor(QPalette::ButtonText, Qt::white);
    btnInicio->setPalette(paletaBotao);
    auto* layoutInicio = new QHBoxLayout(pnInicio);
    layoutInicio->setContentsMargins(0, 0, 0, 0);
    layoutInicio->addWidget(btnInicio);

    topo->addWidget(Label1, 0, 0);
    topo->addWidget(DBLookupComboBox1, 1, 0);
    topo->addWidget(Label2, 0, 1);
    topo->addWidget(cxDateEdit1, 1, 1);
    topo->addWidget(Label3, 0, 2);
    topo->addWidget(edtestacao, 1, 2);
    topo->addWidget(btnatualizar, 0, 3, 2, 1);
    topo->addWidget(btnTabelaErros, 0, 4, 2, 1);
    topo->addWidget(btnEstatisticaTurno, 0, 5, 2, 1);
    topo->addWidget(btnServicoBalanca, 0, 6, 2, 1);
    topo->addWidget(btnAutoteste, 0, 7, 2, 1);
    // Column 8 holds no widget and takes the spare width, which pushes the start panel to the
    // right edge. The tool buttons and the panel span both rows, beside the captions and the
    // fields.
    topo->setColumnStretch(8, 1);
    topo->addWidget(pnInicio, 0, 9, 2, 1);
    raiz->addLayout(topo);

    edtprogresso = new QLineEdit(progressoTraduzido(QStringLiteral("Parado")), this);
    edtprogresso->setObjectName(QStringLiteral("edtprogresso"));
    edtprogresso->setReadOnly(true);
    edtprogresso->setFocusPolicy(Qt::NoFocus);
    QFont fonteProgresso = edtprogresso->font();
    fonteProgresso.setPointSize(fonteProgresso.pointSize() + 2);
    fonteProgresso.setBold(true);
    edtprogresso->setFont(fonteProgresso);
    raiz->addWidget(edtprogresso);

    pnEstado = new PainelEstado(this);
    raiz->addWidget(pnEstado);

    // The day's production log.
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(gridModel_);
    // Gives the model a way to ask for older rows; proximaPagina answers by appending them to this
    // same model.
    gridModel_->setProximaPagina([this] { proximaPagina(); });
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The clicked signal comes even without selection, so a click on a row still opens its label.
    cxGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    cxGrid1->setFocusPolicy(Qt::NoFocus);
    cxGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // AlwaysOff hides the bar, but the wheel still moves its value. The valueChanged connection
    // below therefore goes on measuring the rows that scroll into view.
    cxGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cxGrid1->setWordWrap(true);
    cxGrid1->setTextElideMode(Qt::ElideRight);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->horizontalHeader()->setSectionsClickable(false);
    cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The viewport's width is what the columns share, so its resize events are watched and not
    // those of the table.
    cxGrid1->viewport()->installEventFilter(this);
    // The line's column sits next to the time, and only "TODAS" shows it.
    cxGrid1->horizontalHeader()->moveSection(kColunaLinha, 1);
    // The move above changed just the place on screen. kColunaLinha remains the column's index in
    // the model, and that is the index used here, in largurasColunas and in btnatualizarClick.
    cxGrid1->setColumnHidden(kColunaLinha, true);
    connect(cxGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ajustarAlturasVisiveis(); });
    ajustarColunas();
    raiz->addWidget(cxGrid1, 1);

    // The legend, and the service controls that only service staff get to see.
    pnLegenda = new QFrame(this);
    pnLegenda->setObjectName(QStringLiteral("pnLegenda"));
    pnLegenda->setFrameShape(QFrame::StyledPanel);
    auto* legenda = new QHBoxLayout(pnLegenda);
    legenda->addWidget(new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Legendas:"), pnLegenda));
    pnERROR_9999 = amostraDeCor(station::corERROR_9999, pnLegenda);
    pnERROR_9999->setObjectName(QStringLiteral("pnERROR_9999"));
    legenda->addWidget(pnERROR_9999);
    legenda->addWidget(new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Erros gerais"), pnLegenda));
    legenda->addSpacing(16);
    pnERROR_0005 = amostraDeCor(station::corERROR_0005, pnLegenda);
    pnERROR_0005->setObjectName(QStringLiteral("pnERROR_0005"));
    legenda->addWidget(pnERROR_0005);
    legenda->addWidget(
        new QLabel(QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Caixa já utilizada"),
                   pnLegenda));
    legenda->addSpacing(16);
    pnERROR_0020 = amostraDeCor(station::corERROR_0020, pnLegenda);
    pnERROR_0020->setObjectName(QStringLiteral("pnERROR_0020"));
    legenda->addWidget(pnERROR_0020);
    legenda->addWidget(new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Amostra"), pnLegenda));
    legenda->addSpacing(16);
    auto* f10 = new QLabel(QStringLiteral("F10"), pnLegenda);
    QFont fonteF10 = f10->font();
    fonteF10.setBold(true);
    f10->setFont(fonteF10);
    legenda->addWidget(f10);
    legenda->addWidget(new QLabel(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "- Parar Automação Asuan"),
        pnLegenda));
    legenda->addStretch(1);
    cbReiniciaThread =
        new QCheckBox(QCoreApplication::translate("ui::TF_ProducaoAutomatizada",
                                                  "Reiniciar Processo Automaticamente"),
                      pnLegenda);
    cbReiniciaThread->setObjectName(QStringLiteral("cbReiniciaThread"));
    cbMonitorar = new QCheckBox(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", "Monitorar"), pnLegenda);
    cbMonitorar->setObjectName(QStringLiteral("cbMonitorar"));
    legenda->addWidget(cbReiniciaThread);
    legenda->addWidget(cbMonitorar);
    raiz->addWidget(pnLegenda);

    pnlLog = new QFrame(this);
    pnlLog->setObjectName(QStringLiteral("pnlLog"));
    auto* log = new QVBoxLayout(pnlLog);
    log->setContentsMargins(0, 0, 0, 0);
    mmMonitorar = new QPlainTextEdit(pnlLog);
    mmMonitorar->setObjectName(QStringLiteral("mmMonitorar"));
    mmMonitorar->setReadOnly(true);
    mmMonitorar->setMinimumHeight(120);
    log->addWidget(mmMonitorar);
    raiz->addWidget(pnlLog);

    // The service controls are hidden, not left out, so the rest of the code can use them without
    // a check: registrarNoLog writes to mmMonitorar whether or not it is visible.
    const bool servico = servicos_.configuracao().serviceControls;
    cbReiniciaThread->setVisible(servico);
    cbMonitorar->setVisible(servico);
    pnlLog->setVisible(servico);
    btnServicoBalanca->setVisible(servico);
    btnAutoteste->setVisible(servico);

    // The timer comes from the controller. The window keeps the pointer to stop the timer and set
    // its interval in FormShow.
    TimerThread = controlador_->TimerThread();

    pintarPainelInicio(corNaoPronto);
}

// Connects the controls, the context and the controller to the window. The button and picker
// handlers run inside protegido, because Qt does not support exceptions that leave a slot and pass
// through its event loop.
void TF_ProducaoAutomatizada::ligarSinais() {
    connect(btnInicio, &QPushButton::clicked, this,
            [this] { protegido([this] { btnInicioClick(); }); });
    connect(btnatualizar, &QToolButton::clicked, this,
            [this] { protegido([this] { btnatualizarClick(); }); });
    connect(btnTabelaErros, &QToolButton::clicked, this,
            [this] { protegido([this] { btnTabelaErrosClick(); }); });
    connect(btnEstatisticaTurno, &QToolButton::clicked, this,
            [this] { protegido([this] { btnEstatisticaTurnoClick(); }); });
    connect(btnServicoBalanca, &QToolButton::clicked, this,
            [this] { protegido([this] { btnServicoBalancaClick(); }); });
    connect(btnAutoteste, &QToolButton::clicked, this,
            [this] { protegido([this] { btnAutotesteClick(); }); });
    connect(cxGrid1, &QTableView::clicked, this, [this](const QModelIndex& indice) {
        protegido([this, linha = indice.row()] { cxGrid1CellClick(linha); });
    });
    // btnInicioClick merely forwards to the controller. The button's text, the colour and the
    // locked fields change when this signal arrives, whatever caused the new state.
    connect(controlador_, &station::ControladorEstacao::estadoAlterado, this,
            [this](bool executando) { mostrarEstado(executando); });
    // A window shortcut works whichever control of the window has the focus.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this,
            [this] { protegido([this] { FormKeyDown(Qt::Key_F10); }); });

    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // An index of -1 means that no line is chosen. The flag is set while FormShow fills the
        // picker, when the index changes without any choice by the operator.
        if (carregandoLinhas_ || indice < 0)
            return;
        protegido([this, indice] {
            // The picker counts from 0 and moveTo from 1, so the third entry, index 2, is record
            // 3. This holds as long as the picker lists the rows in Q_Empresa's order. The query
            // has to move before the calls below, which work on the current line.
            contexto_->comConsultas(
                [indice](station::ConsultasJanela& c) { c.Q_Empresa.moveTo(indice + 1); });
            Q_EmpresaAfterScroll();
            // The grid shows the line chosen, never the previous one's rows.
            btnatualizarClick();
        });
    });
    // activated also comes when the operator picks the line that is already shown, where
    // currentIndexChanged stays silent.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { protegido([this] { AtualizarBotaoInicio(); }); });
    connect(cxDateEdit1, &CampoData::dataAlterada, this, [this] {
        protegido([this] {
            AtualizarBotaoInicio();
            // While the window is hidden, a new date updates the start button and reads nothing;
            // FormShow loads the grid.
            if (isVisible())
                btnatualizarClick();
        });
    });
    connect(edtprogresso, &QLineEdit::textChanged, this, [this] { edtprogressoChange(); });

    connect(cbMonitorar, &QCheckBox::toggled, this,
            [this](bool on) { contexto_->monitorando = on; });
    connect(cbReiniciaThread, &QCheckBox::toggled, this,
            [this](bool on) { contexto_->reiniciarAutomaticamente = on; });
    connect(contexto_.get(), &station::StationContext::linhaMonitorada, mmMonitorar,
            &QPlainTextEdit::appendPlainText);
    connect(contexto_.get(), &station::StationContext::monitoragemLimpa, mmMonitorar,
            &QPlainTextEdit::clear);
    connect(contexto_.get(), &station::StationContext::progressoAlterado, this,
            [this](const QString& texto) {
                // progresso_ keeps the core's own text and has to be set first. setText fires
                // textChanged, and edtprogressoChange then picks the colour from progresso_, so
                // the colour does not depend on the session's language.
                progresso_ = texto;
                edtprogresso->setText(progressoTraduzido(texto));
            });
    connect(contexto_.get(), &station::StationContext::atualizacaoSolicitada, this,
            [this] { protegido([this] { btnatualizarClick(); }); });

    connect(controlador_, &station::ControladorEstacao::caixaConcluida, this,
            [this](const station::ResultadoCaixa& caixa) {
                // The box is registered before anything is shown, so the panel and the log line
                // are both made from the state that includes it.
                situacao_.registrarCaixa(caixa);
                pnEstado->mostrar(situacao_);
                registrarNoLog(station::textoCaixa(caixa, &situacao_.contagem()));
            });
    connect(controlador_, &station::ControladorEstacao::eventoEstacao, this,
            [this](const station::EventoEstacao& evento) {
                situacao_.registrarEvento(evento);
                pnEstado->mostrar(situacao_);
                registrarNoLog(station::textoEvento(evento));
            });
    connect(contexto_.get(), &station::StationContext::dispositivoAlterado, this,
            [this](const devices::EstadoDispositivo& estado) {
                situacao_.registrarDispositivo(estado);
                pnEstado->mostrar(situacao_);
            });
}

// Writes directly to the log, whether or not cbMonitorar is checked. The context's own lines
// arrive through linhaMonitorada instead.
void TF_ProducaoAutomatizada::registrarNoLog(const QString& texto) {
    mmMonitorar->appendPlainText(station::linhaMonitoragem(QDateTime::currentDateTime(), texto));
}

// Starts the counts again from the database for the line and day chosen. esquecer comes first, so
// that without a line or a valid date the panel does not keep the figures of the previous choice.
// Boxes finished later are registered as they come, so btnatualizarClick calls this for a new line
// or day and not at each refresh.
void TF_ProducaoAutomatizada::lerContagem() {
    situacao_.esquecer();
    const station::LinhaAtual linha = contexto_->linhaAtual();
    if (linha.existe && cxDateEdit1->date().isValid())
        station::lerContagemDia(servicos_.conexao(), situacao_.contagem(), cxDateEdit1->date(),
                                linha.id_linha_producao, QDateTime::currentDateTime());
    pnEstado->mostrar(situacao_);
}

bool TF_ProducaoAutomatizada::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cxGrid1->viewport() && evento->type() == QEvent::Resize)
        ajustarColunas();
    // The filter watches the event without taking it, so the table still handles its own resize.
    return QDialog::eventFilter(objeto, evento);
}

// Works out one width for each model column from the two fonts and the viewport's width. The
// preferred widths and the minimums are parallel lists, so whatever reorders one must reorder the
// other in the same way.
std::vector<int> TF_ProducaoAutomatizada::largurasColunas() const {
    const QFontMetrics fonte(cxGrid1->font());
    const QFontMetrics fonteTitulo(cxGrid1->horizontalHeader()->font());
    const int disponivel = cxGrid1->viewport()->width();
    const bool comLinha = !cxGrid1->isColumnHidden(kColunaLinha);
    std::vector<int> larguras = largurasDaFonte(fonte, fonteTitulo);
    std::vector<int> minimas = minimasParaLargura(fonte, fonteTitulo, disponivel, comLinha);
    // A hidden column must not take width from the others. comLinha has already told
    // minimasParaLargura the same for the minimums.
    if (!comLinha)
        larguras[kColunaLinha] = 0;
    // The message is the column that takes what is left: it goes last.
    std::swap(larguras[kColunaMensagem], larguras.back());
    std::swap(minimas[kColunaMensagem], minimas.back());
    std::vector<int> ajustadas = largurasAjustadas(larguras, minimas, disponivel);
    // Puts the result back in model order. With five columns and the message at index 3, widths
    // {50, 60, 40, 200, 70} go in as {50, 60, 40, 70, 200}, and this swap returns the message's
    // result to index 3.
    std::swap(ajustadas[kColunaMensagem], ajustadas.back());
    return ajustadas;
}

void TF_ProducaoAutomatizada::ajustarColunas() {
    const std::vector<int> ajustadas = largurasColunas();
    // Both the widths and setColumnWidth go by model index, so the line's column gets its own
    // width although it was moved on screen.
    for (int c = 0; c < int(ajustadas.size()); ++c)
        if (!cxGrid1->isColumnHidden(c))
            cxGrid1->setColumnWidth(c, ajustadas[c]);
    // A change in the message column's width can change how many lines its text needs, so the
    // heights follow the widths.
    ajustarAlturasVisiveis();
}

void TF_ProducaoAutomatizada::ajustarAlturasVisiveis() {
    // A day's log runs to thousands of rows and is reloaded after every box: only the
    // rows on screen are measured, the others when they scroll into view. A long message
    // wraps to two lines at most, so that one row never hides the others.
    const int altura = cxGrid1->viewport()->height();
    const int maxima = alturaMaximaLinha(QFontMetrics(cxGrid1->font()));
    // rowAt gives -1 for an empty grid; max turns it into 0, and the loop ends at once because
    // there are no rows.
    for (int linha = std::max(0, cxGrid1->rowAt(0)); linha < gridModel_->rowCount(); ++linha) {
        // The position is asked for in each pass, since resizing a row moves those below it. In a
        // viewport 300 pixels high, a row that starts at 299 is still measured and one that starts
        // at 300 ends the loop.
        if (cxGrid1->rowViewportPosition(linha) >= altura)
            break;
        cxGrid1->resizeRowToContents(linha);
        if (cxGrid1->rowHeight(linha) > maxima)
            cxGrid1->setRowHeight(linha, maxima);
    }
}

// Runs an action and reports a std::exception to the operator instead of letting it out into Qt.
// The action ends where it failed, and whatever it had changed by then stays changed. Exceptions
// of other types pass through.
void TF_ProducaoAutomatizada::protegido(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& e) {
        servicos_.mensagens().falhaNaoTratada(QString::fromUtf8(e.what()));
    }
}

void TF_ProducaoAutomatizada::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would reload the lines and put the operator back on the
    // first one.
    if (!event->spontaneous())
        protegido([this] { FormShow(); });
}

// Prepares the window each time the program shows it. The order matters: the lines come first,
// then the processes and the caption of the current line, then the date and the station, then the
// parameters, which need both line and station, and last the grid, which needs line and date.
void TF_ProducaoAutomatizada::FormShow() {
    permitirFechar(true);
    setWindowState(windowState() | Qt::WindowMaximized);
    // When this changes the box, its toggled connection also sets contexto_->monitorando.
    cbMonitorar->setChecked(true);

    // The picker lists Q_Empresa's rows and shows its current row, the first: the line
    // that the caption, the parameters, the processes and the grid are read for.
    contexto_->comConsultas([this](station::ConsultasJanela& c) {
        // The window can be shown more than once, so both queries are closed first and read again.
        c.Q_Empresa.close();
        c.Q_Empresa.open();
        c.Q_ValidaTodasLinhasAplipack.close();
        c.Q_ValidaTodasLinhasAplipack.open();
        // clear, addItem and setCurrentIndex can all change the index. Without the flag the
        // handler would run in the middle of the loop below and move Q_Empresa while the loop is
        // walking through it.
        carregandoLinhas_ = true;
        DBLookupComboBox1->clear();
        for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next()) {
            DBLookupComboBox1->addItem(
                c.Q_Empresa.fieldByName(QStringLiteral("descricao")).asString(),
                c.Q_Empresa.fieldByName(QStringLiteral("id_linha_producao")).asFloat());
        }
        // With no lines the index is -1 and the picker's text is empty, which keeps the start
        // panel disabled.
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->count() > 0 ? 0 : -1);
        carregandoLinhas_ = false;
        // The loop left the query past its last row. It returns to the first one to agree with
        // index 0 in the picker.
        c.Q_Empresa.first();
    });
    // Called by hand, because the picker's handler was held back while the list was loading.
    Q_EmpresaAfterScroll();

    const station::LinhaAtual linha = contexto_->linhaAtual();
    setWindowTitle(QCoreApplication::translate(
        "ui::TF_ProducaoAutomatizada", station::tipoEquipamento(linha.fornecedor_esteira_automat) ==
                                               station::TipoEquipamento::Asuan
                                           ? kCaptionAsuan
                                           : kCaptionSerial));
    AtualizarBotaoInicio();

    // The starting day is obtained through the database connection and not from this computer's
    // clock.
    cxDateEdit1->setDate(
        platform::fromDayCount(library::DataHoraServidor(servicos_.conexao())).date());
    const QString estacao = library::NomeEstacao();
    edtestacao->setText(estacao);
    contexto_->setNomeEstacao(estacao);
    // The picker already shows a line, so with the date and the station the station is
    // ready now.
    AtualizarBotaoInicio();

    // The parameters are looked up with the company of the current line and the name of the
    // station, so both have to be known by now.
    station::abrirParametros(*contexto_, linha.codigo_empresa, estacao);

    contexto_->definirProgresso(QStringLiteral("Aguardando iniciar o processo..."));
    // Stops a tick still pending from an earlier showing. setInterval on a stopped timer sets the
    // wait without starting it.
    TimerThread->stop();
    TimerThread->setInterval(servicos_.configuracao().restartIntervalMs);

    // The operator sees the day's log as soon as the window opens.
    btnatualizarClick();
}

// What has to follow a move of Q_Empresa to another row. The query does not call it; the code that
// moves the row does, as FormShow and the picker's handler show.
void TF_ProducaoAutomatizada::Q_EmpresaAfterScroll() {
    AtualizarBotaoInicio();
    station::abrirProcessos(*contexto_);
}

bool TF_ProducaoAutomatizada::executando() const {
    return controlador_->executando();
}

// Brings the window in line with the controller's state. Line and date are locked during a run,
// because choosing another line would move Q_Empresa in the context that the window shares with
// the controller.
void TF_ProducaoAutomatizada::mostrarEstado(bool executando) {
    permitirFechar(!executando);
    btnInicio->setText(
        QCoreApplication::translate("ui::TF_ProducaoAutomatizada", executando ? kParar : kIniciar));
    pintarPainelInicio(executando ? corExecutando : corPronto);
    DBLookupComboBox1->setEnabled(!executando);
    cxDateEdit1->setEnabled(!executando);
}

// The start panel is enabled when station, line and date all have text. One empty field disables
// it, and with it both the button and F10, since FormKeyDown asks the panel.
void TF_ProducaoAutomatizada::AtualizarBotaoInicio() {
    const bool pronto = !edtestacao->text().isEmpty() &&
                        !DBLookupComboBox1->currentText().isEmpty() &&
                        !cxDateEdit1->textoData().isEmpty();
    if (pronto) {
        pintarPainelInicio(executando() ? corExecutando : corPronto);
        pnInicio->setEnabled(true);
    } else {
        pintarPainelInicio(corNaoPronto);
        pnInicio->setEnabled(false);
    }
}

void TF_ProducaoAutomatizada::pintarPainelInicio(const QColor& cor) {
    QPalette p = pnInicio->palette();
    p.setColor(QPalette::Window, cor);
    pnInicio->setPalette(p);
}

// Takes the close button away or gives it back. The system menu goes with it, because it can offer
// a close command of its own.
void TF_ProducaoAutomatizada::permitirFechar(bool permitir) {
    const Qt::WindowFlags antes = windowFlags();
    Qt::WindowFlags depois = antes;
    depois.setFlag(Qt::WindowSystemMenuHint, permitir);
    depois.setFlag(Qt::WindowCloseButtonHint, permitir);
    // Flags that are already right are left alone, so a repeated call does not touch the window.
    if (depois == antes)
        return;
    if (QWindow* janela = windowHandle()) {
        // Changing the flags of a shown window through the widget would hide it (and end
        // a modal run); the native window takes them as it stands.
        overrideWindowFlags(depois);
        // overrideWindowFlags changes what the widget remembers, and this call changes the window
        // on screen. Both are needed: without the first, the next call would compare against
        // outdated flags.
        janela->setFlags(depois);
    } else {
        // There is no native window yet, so there is nothing on screen that setWindowFlags could
        // hide.
        setWindowFlags(depois);
    }
}

void TF_ProducaoAutomatizada::btnInicioClick() {
    controlador_->btnInicioClick();
}

void TF_ProducaoAutomatizada::ControlarProcesso(Processo acao) {
    controlador_->ControlarProcesso(acao);
}

void TF_ProducaoAutomatizada::TimerThreadTimer() {
    controlador_->TimerThreadTimer();
}

// F10 does the same as the button and obeys the same condition: while a field is missing it does
// nothing.
void TF_ProducaoAutomatizada::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_F10 && pnInicio->isEnabled())
        btnInicioClick();
}

// Esc and the close event of a visible QDialog both end up here, so this one test covers them.
// Returning with the dialog still visible makes Qt ignore the close event.
void TF_ProducaoAutomatizada::reject() {
    // While the station runs the window cannot be closed (no close button, no Esc).
    if (executando())
        return;
    // The controller is closed before the dialog hides and a modal call returns to its caller.
    FormClose();
    QDialog::reject();
}

void TF_ProducaoAutomatizada::FormClose() {
    controlador_->fechar();
}

void TF_ProducaoAutomatizada::edtprogressoChange() {
    QPalette p = edtprogresso->palette();
    // A station stopped by a failure shows its reason after "Parado: ", and a station
    // waiting to restart after one says so: both are red like the plain stop.
    const QString& texto = progresso_;
    // "Parado: sem rede" and "Reiniciando em 5 s" turn red, while "Lendo Peso..." stays black.
    const bool alerta = texto == QStringLiteral("Parado") ||
                        texto.startsWith(QStringLiteral("Parado: ")) ||
                        texto.startsWith(QStringLiteral("Reiniciando em "));
    p.setColor(QPalette::Text, alerta ? Qt::red : Qt::black);
    edtprogresso->setPalette(p);
}

// Reloads the grid from the newest row down, for the current line and date. It serves the refresh
// button, a new line or date, the opening of the window and the context's own requests for an
// update.
void TF_ProducaoAutomatizada::btnatualizarClick() {
    const station::LinhaAtual linha = contexto_->linhaAtual();
    // Id 0 counts as all lines only when there is a current line, so an empty list of lines does
    // not bring up the line's column.
    const bool todas = linha.existe && linha.id_linha_producao == 0;
    // True when the column is in the wrong state: hidden while all lines are listed, or visible
    // for a single one. The columns are fitted again just in that case.
    if (cxGrid1->isColumnHidden(kColunaLinha) == todas) {
        cxGrid1->setColumnHidden(kColunaLinha, !todas);
        ajustarColunas();
    }
    // Another line or day starts from its first page; the same one keeps what the
    // operator scrolled to.
    const std::pair<double, QDate> escolha{linha.id_linha_producao, cxDateEdit1->date()};
    const bool outraEscolha = escolha != escolhaNaGrade_;
    escolhaNaGrade_ = escolha;
    if (outraEscolha)
        lerContagem();
    MainTable.close();
    db::Param& data = MainTable.paramByName(QStringLiteral("data_criacao"));
    // An empty date lists nothing rather than failing.
    data.setAsDate(cxDateEdit1->date());
    if (!cxDateEdit1->date().isValid())
        data.clear();
    MainTable.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linha.id_linha_producao);
    // An operator who scrolled down keeps the rows read so far.
    const int linhas =
        outraEscolha ? kLinhasPorPagina : std::max(kLinhasPorPagina, gridModel_->rowCount());
    // After scrolling down to 600 rows, a refresh asks for 600 at once, while another line or day
    // asks for 200. The key above all others makes the reading start at the newest row.
    abrirPagina(kAntesDeTudo, linhas);
    gridModel_->carregar(MainTable);
    // A full result means there may be more: 200 rows out of 200 asked for leave the model free to
    // ask again, 137 end the list. If the day has exactly 200, the next page comes back empty and
    // ends it then.
    gridModel_->setHaMais(MainTable.recordCount() >= linhas);
    // The scroll bar need not have moved, so its signal cannot be relied on to measure the new
    // rows.
    ajustarAlturasVisiveis();
}

// Opens MainTable for up to linhas rows whose key comes before antes. The day and the line are not
// set here: they keep the values that btnatualizarClick gave them, so a page always continues the
// list it belongs to.
void TF_ProducaoAutomatizada::abrirPagina(double antes, int linhas) {
    MainTable.close();
    MainTable.paramByName(QStringLiteral("antes")).setAsFloat(antes);
    MainTable.paramByName(QStringLiteral("linhas")).setAsInteger(linhas);
    MainTable.open();
}

// The next page of the day: the rows older than the last one shown.
void TF_ProducaoAutomatizada::proximaPagina() {
    // The model calls this, not one of the handlers in ligarSinais, so it needs its own protegido.
    protegido([this] {
        const int ultima = gridModel_->rowCount() - 1;
        // An empty grid has no last row to continue from.
        if (ultima < 0)
            return;
        // The page continues from the key of the last row and not from a row count. If that row
        // has id 4801, up to 200 rows with lower ids follow, and boxes logged at the top in the
        // meantime cause no row to be repeated or skipped.
        abrirPagina(gridModel_->campo(ultima, QStringLiteral("id_producao_automatica")).toFloat(),
                    kLinhasPorPagina);
        gridModel_->acrescentar(MainTable);
        gridModel_->setHaMais(MainTable.recordCount() >= kLinhasPorPagina);
    });
}

// Null until a row with a label has been clicked. The window made then is kept and used again for
// later rows.
TF_PreviaEtiqueta* TF_ProducaoAutomatizada::previaEtiqueta() const {
    return previaEtiqueta_;
}

void TF_ProducaoAutomatizada::cxGrid1CellClick(int linha) {
    // Guards the reads below against a row number that is not in the model.
    if (linha < 0 || linha >= gridModel_->rowCount())
        return;
    const bool gerada = !gridModel_->campo(linha, QStringLiteral("numero_caixa")).isNull();
    // A row without a box number was rejected. It does not open the preview, but a preview that
    // exists already must not go on showing the label of another row.
    if (!gerada) {
        if (previaEtiqueta_)
            previaEtiqueta_->mostrarAviso(QCoreApplication::translate(
                "ui::TF_ProducaoAutomatizada", "Caixa rejeitada: não tem etiqueta."));
        return;
    }
    if (!previaEtiqueta_)
        previaEtiqueta_ = new TF_PreviaEtiqueta(servicos_.conexao(), this);
    // The label is loaded before the window is shown, so it appears with its content. An error in
    // making the label is shown inside the preview itself.
    previaEtiqueta_->mostrarCaixa(
        gridModel_->campo(linha, QStringLiteral("id_producao_automatica")).toFloat());
    // The operator may have closed the preview or covered it since the last click.
    previaEtiqueta_->show();
    previaEtiqueta_->raise();
}

void TF_ProducaoAutomatizada::btnTabelaErrosClick() {
    // Opened again at each click, so that the report, which was built on this query, prints the
    // table as it stands now.
    Q_ListError.close();
    Q_ListError.open();
    // Owned by this window while it runs, and released however the preview ends (unless
    // the window took it along already).
    QPointer<dialogs::TF_Preview> F_Preview = new dialogs::TF_Preview(servicos_.mensagens(), this);
    try {
        F_Preview->Execute(*ppRListError);
    } catch (...) {
        // If this window was destroyed during Execute, it took its child along and the QPointer is
        // null; deleting null does nothing. The exception then goes on to protegido, which reports
        // it.
        delete F_Preview.data();
        throw;
    }
    delete F_Preview.data();
}

void TF_ProducaoAutomatizada::btnEstatisticaTurnoClick() {
    const station::LinhaAtual linha = contexto_->linhaAtual();
    // Without a line or a valid date there is nothing to count, and the click has no effect.
    if (!linha.existe || !cxDateEdit1->date().isValid())
        return;
    QPointer<TF_EstatisticaTurno> F_Estatistica = new TF_EstatisticaTurno(
        servicos_, linha.id_linha_producao, linha.descricao, cxDateEdit1->date(),
        station::turnosDaPlanta(servicos_.configuracao().shifts), this);
    try {
        // The figures are loaded before exec, so a failed query gives a message and no half-filled
        // window. The current time is obtained through the database connection, as in FormShow.
        F_Estatistica->carregar(
            platform::fromDayCount(library::DataHoraServidor(servicos_.conexao())));
        F_Estatistica->exec();
    } catch (...) {
        delete F_Estatistica.data();
        throw;
    }
    delete F_Estatistica.data();
}

void TF_ProducaoAutomatizada::btnServicoBalancaClick() {
    // The window receives a function and not a fixed value, because a run can end while it is
    // open.
    QPointer<TF_ServicoBalanca> F_Servico = new TF_ServicoBalanca(
        servicos_, contexto_->nomeEstacao(), [this] { return executando(); }, this);
    F_Servico->exec();
    delete F_Servico.data();
}

void TF_ProducaoAutomatizada::btnAutotesteClick() {
    const station::LinhaAtual linha = contexto_->linhaAtual();
    // The line's id and name are those at the moment of the click, while the running state is
    // asked for through the function.
    QPointer<TF_AutotesteLinha> F_Autoteste = new TF_AutotesteLinha(
        servicos_, contexto_->nomeEstacao(), linha.id_linha_producao, linha.descricao,
        [this] { return executando(); }, this);
    F_Autoteste->exec();
    delete F_Autoteste.data();
}

// Goes through the context, unlike registrarNoLog, and so takes the same way as the lines reported
// there.
void TF_ProducaoAutomatizada::Monitoragem(const QString& FMsg) {
    contexto_->Monitoragem(FMsg);
}

bool TF_ProducaoAutomatizada::PortIsOpen(int APort, const QString& AAddress) const {
    return station::PortIsOpen(APort, AAddress);
}

// Returns a function that makes a new window at each call. It keeps its own copy of fabrica and
// hands a further copy to each window, so it can be called repeatedly. The window has no parent,
// so whoever receives it is responsible for it.
StationWindowFactory janelaProducaoAutomatizada(station::FabricaCorpoLeitura fabrica) {
    return [fabrica = std::move(fabrica)](library::Servicos& servicos) {
        return new TF_ProducaoAutomatizada(servicos, fabrica);
    };
}

void registrarJanelaProducaoAutomatizada() {
    // The registered function captures nothing, so it does not depend on any particular window
    // still being there.
    library::registrarObjetoGlobal(
        {QStringLiteral("F_ProducaoAutomatizada"), [] { destruirJanelasProducao(); }});
}

} // namespace ui
