#pragma once

#include "library/servicos.h"
#include "platform/db/query.h"
#include "station/acompanhamento/situacao_linha.h"
#include "station/controle/controlador_estacao.h"
#include "ui/library/station_opening.h"

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace station {
class StationContext;
class ExecucaoEstacao;
} // namespace station

namespace ui {

class CampoData;
class PainelEstado;
class ProducaoGridModel;
class RelatorioListaErros;
class TF_PreviaEtiqueta;

// The window of the automated production station: the operator picks a line and a
// production date and starts or stops the station; the reading thread of the run reports
// back through the station context, which the window owns.
class TF_ProducaoAutomatizada final : public QDialog {
    Q_OBJECT
public:
    using Processo = station::ControladorEstacao::Processo;

    // The panel colours of the start button: ready, not ready, running.
    static const QColor corPronto;
    static const QColor corNaoPronto;
    static const QColor corExecutando;

    // Runs are made by `fabrica`; without one, by the reading thread of the line equipment.
    explicit TF_ProducaoAutomatizada(library::Servicos& servicos,
                                     station::FabricaCorpoLeitura fabrica = {},
                                     QWidget* parent = nullptr);
    ~TF_ProducaoAutomatizada() override;

    station::StationContext& contexto() const { return *contexto_; }
    station::ControladorEstacao& controlador() const { return *controlador_; }

    // The window's operations; they raise, and the wiring of buttons, keys and timer
    // shows what they raise to the operator. Start, stop and restart are the controller's.
    void FormShow();
    void AtualizarBotaoInicio();
    void btnInicioClick();
    void ControlarProcesso(Processo acao);
    void TimerThreadTimer();
    void btnatualizarClick();
    void Q_EmpresaAfterScroll();
    // Shows the table of error codes in the report preview.
    void btnTabelaErrosClick();
    // Shows the statistics of the line's shifts on the chosen production day.
    void btnEstatisticaTurnoClick();
    // Service staff's scale capture and replay (shown with the service controls).
    void btnServicoBalancaClick();
    // Service staff's self-test of the chosen line's devices (shown with the service
    // controls).
    void btnAutotesteClick();
    // F10 presses the start button when its panel is enabled.
    void FormKeyDown(int tecla);
    // A row chosen in the grid: a booked box's label is shown in the label window (opened
    // on the first); another row tells that window it has no label.
    void cxGrid1CellClick(int linha);
    // The label window, once a booked row was chosen.
    TF_PreviaEtiqueta* previaEtiqueta() const;

    void Monitoragem(const QString& FMsg);
    bool PortIsOpen(int APort, const QString& AAddress) const;

    station::ExecucaoEstacao* ThreadLeitura() const { return controlador_->ThreadLeitura(); }

    // The controls, by their names in the window.
    QLabel* Label1;
    QComboBox* DBLookupComboBox1;
    QLabel* Label2;
    CampoData* cxDateEdit1;
    QLabel* Label3;
    QLineEdit* edtestacao;
    QLineEdit* edtprogresso;
    PainelEstado* pnEstado;
    QFrame* pnInicio;
    QPushButton* btnInicio;
    QToolButton* btnatualizar;
    QToolButton* btnTabelaErros;
    QToolButton* btnEstatisticaTurno;
    QToolButton* btnServicoBalanca;
    QToolButton* btnAutoteste;
    QTableView* cxGrid1;
    QFrame* pnLegenda;
    QFrame* pnERROR_9999;
    QFrame* pnERROR_0005;
    QFrame* pnERROR_0020;
    QCheckBox* cbReiniciaThread;
    QCheckBox* cbMonitorar;
    QFrame* pnlLog;
    QPlainTextEdit* mmMonitorar;
    QTimer* TimerThread;

    ProducaoGridModel* gridModel() const { return gridModel_; }
    const station::SituacaoLinha& situacao() const { return situacao_; }
    RelatorioListaErros& relatorioListaErros() const { return *ppRListError; }
    // The column widths for the grid's font and its current width.
    std::vector<int> largurasColunas() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montarControles();
    void ajustarColunas();
    void ajustarAlturasVisiveis();
    void abrirPagina(double antes, int linhas);
    void proximaPagina();
    void ligarSinais();
    void edtprogressoChange();
    void pintarPainelInicio(const QColor& cor);
    void permitirFechar(bool permitir);
    void mostrarEstado(bool executando);
    bool executando() const;
    void FormClose();
    // The panel's counts of the line and day the grid shows, read once per choice.
    void lerContagem();
    // A line of the journal in the service staff's log.
    void registrarNoLog(const QString& texto);
    // Runs a handler from the event loop, showing what it raises instead of letting it
    // escape.
    void protegido(const std::function<void()>& operacao);

    library::Servicos& servicos_;
    std::shared_ptr<station::StationContext> contexto_;
    station::ControladorEstacao* controlador_;
    db::Query MainTable;
    db::Query Q_ListError;
    std::unique_ptr<RelatorioListaErros> ppRListError;
    ProducaoGridModel* gridModel_;
    station::SituacaoLinha situacao_;
    // The progress text as the core wrote it (the field shows it translated).
    QString progresso_ = QStringLiteral("Parado");
    QPointer<TF_PreviaEtiqueta> previaEtiqueta_;
    bool carregandoLinhas_ = false;
    // The line and day the grid shows.
    std::pair<double, QDate> escolhaNaGrade_{-1, QDate()};
};

// This window as the library's entry point opens it, its runs made by `fabrica` (by default
// the reading thread of the line equipment).
StationWindowFactory janelaProducaoAutomatizada(station::FabricaCorpoLeitura fabrica = {});
// Registers the destruction of the station windows still open with the library's globals,
// so that LibExit destroys them, each joining its runs, before the data module goes.
void registrarJanelaProducaoAutomatizada();

} // namespace ui
