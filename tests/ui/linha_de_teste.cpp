#include "linha_de_teste.h"

#include "library/database_functions.h"
#include "library/settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QTest>
#include <stdexcept>

namespace testing_support {

LinhaDeTeste::LinhaDeTeste(std::shared_ptr<station::StationContext> contexto,
                           std::shared_ptr<RegistroThread> registro,
                           ComportamentoThread comportamento)
    : ThreadLeitura(std::move(contexto))
    , registro_(std::move(registro))
    , comportamento_(std::move(comportamento)) {}

void LinhaDeTeste::ZeraVariaveisThread() {
    ++registro_->zeradas;
}

void LinhaDeTeste::setUtilizaRendimento(const db::Variant& valor) {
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
    station::StationContext& ctx = contexto();
    registro_->corpoIniciado = true;
    ctx.limparMonitoragem();
    ctx.Monitoragem(QStringLiteral("Thread de teste iniciada"));
    if (comportamento_.terminarComErro) {
        ctx.vErroThread = true;
        ctx.vReiniciaThread = ctx.reiniciarAutomaticamente.load();
    } else {
        ctx.aguardarRecepcao(parada, [](const station::Recepcao&) { return false; });
    }
    registro_->corpoTerminou = true;
}

void JanelaTest::SetUp() {
    DatabaseTest::SetUp();
    library::StationSettings s;
    s.serviceControls = true;
    library::setSettingsForTesting(s);
    station::setFabricaThreadLeitura([this](std::shared_ptr<station::StationContext> ctx) {
        if (comportamento.falharCriacao)
            throw library::LibraryError(QStringLiteral("Não existem balanças parametrizadas."));
        auto registro = std::make_shared<RegistroThread>();
        {
            std::lock_guard lock(mutex_);
            registros_.push_back(registro);
        }
        auto thread = std::make_unique<LinhaDeTeste>(std::move(ctx), registro, comportamento);
        registro->thread = thread.get();
        return thread;
    });
}

void JanelaTest::TearDown() {
    if (janela) {
        // Let running test threads end before the database goes away.
        if (janela->ThreadLeitura())
            janela->ThreadLeitura()->Terminate();
        janela.reset();
    }
    for (const auto& r : registros_) {
        if (r->thread && !r->thread->Started())
            delete r->thread.data();
        EXPECT_TRUE(QTest::qWaitFor([&] { return r->thread.isNull(); }, 5000));
    }
    station::setFabricaThreadLeitura({});
    library::setSettingsForTesting(library::StationSettings{});
    DatabaseTest::TearDown();
}

void JanelaTest::abrir() {
    janela = std::make_unique<ui::TF_ProducaoAutomatizada>();
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
}

void JanelaTest::escolherLinha(const QString& descricao) {
    const int indice = janela->DBLookupComboBox1->findText(descricao);
    ASSERT_GE(indice, 0) << descricao.toStdString();
    janela->DBLookupComboBox1->setCurrentIndex(indice);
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
