/*
 * Records what a workstation's scale sends for a set number of seconds, writes it to a file and
 * replays that file with adjustable settings. A capture click opens the port and arms a one-shot
 * timer; its timeout closes the port, writes the file and runs the same replay as the replay
 * button. The file is the only link between the two halves, so an older capture can be replayed
 * without a scale. A non-null captura_ marks a capture in progress.
 */
#include "ui/station/tf_servico_balanca.h"

#include "devices/captura_balanca.h"
#include "devices/port_setup.h"
#include "devices/reproducao_balanca.h"
#include "platform/messages/operator_messages.h"
#include "station/balanca/captura_porta_balanca.h"

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace ui {

// Builds the controls and wires them. Button and timer handlers go through protegido, so what they
// raise is reported instead of passing into Qt's event loop.
TF_ServicoBalanca::TF_ServicoBalanca(library::Servicos& servicos, QString estacao,
                                     std::function<bool()> emExecucao, QWidget* parent)
    : QDialog(parent)
    , servicos_(servicos)
    , estacao_(std::move(estacao))
    , emExecucao_(std::move(emExecucao))
    , fimCaptura_(new QTimer(this)) {
    setObjectName(QStringLiteral("TF_ServicoBalanca"));
    setWindowTitle(tr("Balança da estação %1").arg(estacao_));
    setModal(true);
    // One timeout ends one capture; a repeating timer would call terminarCaptura again with
    // nothing to finish.
    fimCaptura_->setSingleShot(true);
    connect(fimCaptura_, &QTimer::timeout, this,
            [this] { protegido([this] { terminarCaptura(); }); });

    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    // An empty folder falls back to the system's temporary directory, so the field starts with a
    // full path.
    const QString pasta = devices::PastaTemporaria(servicos_.mensagens());
    edtArquivo->setText(QDir(pasta.isEmpty() ? QDir::tempPath() : pasta)
                            .filePath(QStringLiteral("balanca.captura")));
    campos->addRow(tr("Arquivo"), edtArquivo);
    spnSegundos = new QSpinBox(this);
    spnSegundos->setObjectName(QStringLiteral("spnSegundos"));
    // At least one second, so the timer has a real interval, and at most an hour.
    spnSegundos->setRange(1, 3600);
    spnSegundos->setValue(30);
    spnSegundos->setSuffix(QStringLiteral(" s"));
    btnCapturar = new QPushButton(tr("&Capturar"), this);
    btnCapturar->setObjectName(QStringLiteral("btnCapturar"));
    auto* linhaCaptura = new QHBoxLayout;
    linhaCaptura->addWidget(spnSegundos);
    linhaCaptura->addWidget(btnCapturar);
    linhaCaptura->addStretch(1);
    campos->addRow(tr("Captura"), linhaCaptura);
    edtAjustes = new QLineEdit(this);
    edtAjustes->setObjectName(QStringLiteral("edtAjustes"));
    edtAjustes->setPlaceholderText(tr("Chave=Valor Chave=Valor ..."));
    btnReproduzir = new QPushButton(tr("&Reproduzir"), this);
    btnReproduzir->setObjectName(QStringLiteral("btnReproduzir"));
    auto* linhaAjustes = new QHBoxLayout;
    linhaAjustes->addWidget(edtAjustes, 1);
    linhaAjustes->addWidget(btnReproduzir);
    campos->addRow(tr("Ajustes"), linhaAjustes);
    raiz->addLayout(campos);
    lblSituacao = new QLabel(this);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    raiz->addWidget(lblSituacao);
    mmResultado = new QPlainTextEdit(this);
    mmResultado->setObjectName(QStringLiteral("mmResultado"));
    mmResultado->setReadOnly(true);
    // Without wrapping and in a fixed-pitch font, the characters of successive report lines stay
    // aligned; the style hint picks another monospaced face when this family is missing.
    mmResultado->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixa(QStringLiteral("DejaVu Sans Mono"));
    fixa.setStyleHint(QFont::Monospace);
    mmResultado->setFont(fixa);
    raiz->addWidget(mmResultado, 1);
    btnSair = new QPushButton(tr("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);

    connect(btnCapturar, &QPushButton::clicked, this,
            [this] { protegido([this] { btnCapturarClick(); }); });
    connect(btnReproduzir, &QPushButton::clicked, this,
            [this] { protegido([this] { btnReproduzirClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 560);
}

// Defined here, where CapturaPortaBalanca is a complete type, because the unique_ptr member must
// be able to delete it.
TF_ServicoBalanca::~TF_ServicoBalanca() = default;

// Catches only what derives from std::exception; the text is taken as UTF-8.
void TF_ServicoBalanca::protegido(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& e) {
        servicos_.mensagens().falhaNaoTratada(QString::fromUtf8(e.what()));
    }
}

// Starts a capture and returns at once; the rest happens in terminarCaptura when the timer fires.
// A call during a running capture does nothing.
void TF_ServicoBalanca::btnCapturarClick() {
    if (captura_)
        return;
    // An empty emExecucao counts as a station that is not running. The question is asked once, at
    // the click.
    if (emExecucao_ && emExecucao_()) {
        lblSituacao->setText(tr("Pare a estação antes de capturar a balança."));
        return;
    }
    // Held locally until the port is open, so a refused start destroys the object and leaves
    // captura_ null, ready for another try.
    auto captura = std::make_unique<station::CapturaPortaBalanca>(servicos_);
    switch (captura->abrir(estacao_)) {
    case station::CapturaPortaBalanca::Abertura::SemBalanca:
        lblSituacao->setText(tr("A estação %1 não tem balança parametrizada.").arg(estacao_));
        return;
    case station::CapturaPortaBalanca::Abertura::Falhou:
        lblSituacao->setText(tr("Não foi possível abrir a balança da estação %1 (%2).")
                                 .arg(estacao_, captura->descricaoPorta()));
        return;
    case station::CapturaPortaBalanca::Abertura::Aberta:
        break;
    }
    lblSituacao->setText(tr("Capturando a balança (%1) por %2 s ...")
                             .arg(captura->descricaoPorta())
                             .arg(spnSegundos->value()));
    captura_ = std::move(captura);
    // Both buttons stay off until terminarCaptura, which also keeps a replay from reading the file
    // before it is written.
    btnCapturar->setEnabled(false);
    btnReproduzir->setEnabled(false);
    fimCaptura_->start(std::chrono::seconds(spnSegundos->value()));
}

// Ends the capture: releases the state, closes the port, writes the file, then replays it. Past
// the null check, capturaTerminada follows both a written file and a failed write.
void TF_ServicoBalanca::terminarCaptura() {
    // Emptied first, so that even if a later step raises, captura_ is null and the next capture
    // can start.
    std::unique_ptr<station::CapturaPortaBalanca> captura = std::move(captura_);
    btnCapturar->setEnabled(true);
    btnReproduzir->setEnabled(true);
    if (!captura)
        return;
    // Closed before writing, so a failed write does not leave the port open.
    captura->fechar();
    try {
        // The path is read now, not at the start, so a change made during the capture counts.
        captura->gravar(edtArquivo->text());
    } catch (const std::exception& e) {
        lblSituacao->setText(QString::fromUtf8(e.what()));
        emit capturaTerminada();
        return;
    }
    lblSituacao->setText(tr("%1 leituras, %2 bytes gravados em %3.")
                             .arg(captura->captura().trechos.size())
                             .arg(captura->bytesGravados())
                             .arg(edtArquivo->text()));
    // Runs before the signal, so a receiver finds the replay's text or error already in
    // mmResultado.
    btnReproduzirClick();
    emit capturaTerminada();
}

// Reads the file afresh on each click, so new settings can be tried on the same capture. Failures
// replace the text of mmResultado.
void TF_ServicoBalanca::btnReproduzirClick() {
    QFile entrada(edtArquivo->text());
    if (!entrada.open(QIODevice::ReadOnly)) {
        mmResultado->setPlainText(
            tr("Não foi possível ler %1: %2").arg(edtArquivo->text(), entrada.errorString()));
        return;
    }
    try {
        const devices::CapturaBalanca captura = devices::lerCaptura(entrada);
        // Changes go to a copy; the report receives the capture with its recorded settings as well
        // as the changed ones.
        devices::TParametrizacaoPeriferico parametros = captura.parametros;
        // Semicolons and blanks both separate entries, and empty pieces are dropped: "A=1; B=2"
        // gives "A=1" and "B=2".
        devices::aplicarAjustes(
            parametros, edtAjustes->text().split(QRegularExpression(QStringLiteral("[;\\s]+")),
                                                 Qt::SkipEmptyParts));
        mmResultado->setPlainText(devices::relatorioReproducao(captura, parametros));
    } catch (const std::exception& e) {
        mmResultado->setPlainText(QString::fromUtf8(e.what()));
    }
}

} // namespace ui
