/*
 * Lets window tests run a station without line equipment. The fixture's factory makes a test body
 * for each run and pairs it with a shared record, in which the body notes the calls it receives
 * and the stages of its life. Tests read the record, which stays valid after the body is
 * destroyed. Teardown relies on this too: it waits for each record to report its body freed before
 * the services and the database go.
 */
#include "linha_de_teste.h"

#include "library/database_functions.h"
#include "library/settings.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QTest>
#include <stdexcept>

namespace testing_support {

LinhaDeTeste::LinhaDeTeste(std::shared_ptr<station::StationContext> contexto,
                           std::shared_ptr<RegistroThread> registro,
                           ComportamentoThread comportamento)
    : registro_(std::move(registro))
    , comportamento_(std::move(comportamento))
    , contexto_(std::move(contexto)) {
    // A raw pointer, good only until the destructor sets liberado; the record itself lives on.
    registro_->corpo = this;
}

LinhaDeTeste::~LinhaDeTeste() {
    registro_->liberado = true;
}

void LinhaDeTeste::ZeraVariaveisThread() {
    ++registro_->zeradas;
}

void LinhaDeTeste::setUtilizaRendimento(const db::Variant& valor) {
    // The variant, the language and the list of items are plain values, so they need the mutex;
    // the counters and flags are atomic and do without.
    std::lock_guard lock(registro_->mutex);
    registro_->rendimento = valor;
}

void LinhaDeTeste::setIdioma(double idioma) {
    std::lock_guard lock(registro_->mutex);
    registro_->idioma = idioma;
}

void LinhaDeTeste::DesconectarThread() {
    ++registro_->desconexoes;
}

void LinhaDeTeste::EscreverItem(int numero, const QString& texto) {
    std::lock_guard lock(registro_->mutex);
    registro_->itensEscritos.emplace_back(numero, texto);
}

void LinhaDeTeste::Execute(std::stop_token parada) {
    station::StationContext& ctx = *contexto_;
    registro_->corpoIniciado = true;
    ctx.limparMonitoragem();
    ctx.Monitoragem(QStringLiteral("Thread de teste iniciada"));
    if (comportamento_.terminarComErro) {
        ctx.vErroThread = true;
        ctx.vReiniciaThread = ctx.reiniciarAutomaticamente.load();
        ctx.registrarMotivoFalha(QStringLiteral("falha de teste"));
    } else {
        // Answering false to each reception keeps the wait going, so it is the stop request that
        // ends it.
        ctx.aguardarRecepcao(parada, [](const station::Recepcao&) { return false; });
    }
    registro_->corpoTerminou = true;
}

void JanelaTest::SetUp() {
    DatabaseTest::SetUp();
    ajustes.serviceControls = true;
}

station::FabricaCorpoLeitura JanelaTest::fabrica() {
    return [this](std::shared_ptr<station::StationContext> ctx)
               -> std::unique_ptr<station::CorpoLeitura> {
        // Read at each call, so a test can change the behaviour between runs. A creation that
        // fails throws before a record is added, and threadsCriadas() does not count it.
        if (comportamento.falharCriacao)
            throw library::LibraryError(QStringLiteral("Não existem balanças parametrizadas."));
        auto registro = std::make_shared<RegistroThread>();
        {
            std::lock_guard lock(mutex_);
            registros_.push_back(registro);
        }
        return std::make_unique<LinhaDeTeste>(std::move(ctx), registro, comportamento);
    };
}

station::CorpoLeitura* JanelaTest::corpoAtual() const {
    station::ExecucaoEstacao* run = janela->ThreadLeitura();
    return run ? &run->corpo() : nullptr;
}

void JanelaTest::TearDown() {
    // The window's controller stops and joins its runs before the database goes away.
    janela.reset();
    // Waiting with qWaitFor keeps events running, up to five seconds for each body.
    for (const auto& r : registros_)
        EXPECT_TRUE(QTest::qWaitFor([&] { return r->liberado.load(); }, 5000));
    servicosJanela.reset();
    DatabaseTest::TearDown();
}

void JanelaTest::abrir() {
    // On a second call the old window must go before the services it refers to are replaced.
    janela.reset();
    servicosJanela = std::make_unique<library::Servicos>(testing_support::conexaoSuite(), ajustes);
    janela = std::make_unique<ui::TF_ProducaoAutomatizada>(*servicosJanela, fabrica());
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
}

void JanelaTest::escolherLinha(const QString& descricao) {
    const int indice = janela->DBLookupComboBox1->findText(descricao);
    ASSERT_GE(indice, 0) << descricao.toStdString();
    janela->DBLookupComboBox1->setCurrentIndex(indice);
    // Qt sends activated only for a choice made by the user, so setting the index in code needs it
    // sent by hand.
    emit janela->DBLookupComboBox1->activated(indice);
}

QColor JanelaTest::corDoPainel() const {
    return janela->pnInicio->palette().color(QPalette::Window);
}

int JanelaTest::threadsCriadas() {
    std::lock_guard lock(mutex_);
    return int(registros_.size());
}

std::shared_ptr<RegistroThread> JanelaTest::registro(int indice) {
    std::lock_guard lock(mutex_);
    return registros_.at(indice);
}

} // namespace testing_support
