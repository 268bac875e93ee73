#include "labels/geracao/gera_etiqueta_testeira.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace labels;
using namespace std::chrono_literals;

namespace {

// The application object lives in the main thread, so its thread is the reference; a
// QCoreApplication must exist before this is called.
bool naThreadPrincipal() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The requester's screen objects, which must only be touched on the main thread.
struct Tela : BarraProgressaoEtiqueta, BarraStatusEtiqueta, PainelConfirmacao {
    // Both start at -1, a value no test expects, so a bar that was never touched cannot pass for
    // one set to 0 or 1.
    int maximo = -1;
    int pos = -1;
    QStringList textos;
    int mostrado = 0;
    std::chrono::steady_clock::duration visivel{};
    std::chrono::steady_clock::time_point desde;
    bool foraDaPrincipal = false;

    // The flag is sticky: one call from another thread keeps it true whatever follows. It is
    // recorded rather than asserted on the spot, and the test checks it at the end.
    void verificar() { foraDaPrincipal = foraDaPrincipal || !naThreadPrincipal(); }
    void definirMaximo(int m) override { verificar(), maximo = m; }
    void definirPosicao(int p) override { verificar(), pos = p; }
    int posicao() const override { return pos; }
    void definirTexto(const QString& t) override { verificar(), textos << t; }
    void mostrar() override {
        verificar();
        ++mostrado;
        desde = std::chrono::steady_clock::now();
    }
    void ocultar() override {
        verificar();
        // Adds up the time between each mostrar and its ocultar, which lets a test check how long
        // the confirmation stayed on the screen.
        visivel += std::chrono::steady_clock::now() - desde;
    }
};

// A printing step that records what it was asked for; it can hold a label until the test
// lets it go, to see which runs print at the same time.
class ImpressaoGravada final : public ImpressaoEtiqueta {
public:
    struct Chamada {
        QString numeroCaixa;
        bool secundaria;
    };

    bool ImprimirEtiqueta(ContextoEtiqueta& contexto, bool secundaria) override {
        std::unique_lock lock(mutex_);
        // Recorded before any failure or refusal, so chamadas counts attempts and not labels that
        // came out.
        chamadas_.push_back({contexto.etiqueta.numeroCaixa, secundaria});
        // The throw comes before dentro_ is raised, so the count stays right, and unwinding
        // releases the lock.
        if (falhar_)
            throw std::runtime_error("impressora desligada");
        ++dentro_;
        maxDentro_ = std::max(maxDentro_, dentro_);
        mudou_.notify_all();
        // Waiting gives up the mutex, so a second run can enter while the first is held here. That
        // is how maxDentro_ can reach 2 when nothing outside makes the runs take turns.
        mudou_.wait(lock, [this] { return !segurar_; });
        --dentro_;
        // The outcome goes out twice, in the context and as the return value, and the two must
        // agree.
        contexto.etiquetaImpressa = resultado_;
        return resultado_;
    }

    void segurar(bool s) {
        std::lock_guard lock(mutex_);
        segurar_ = s;
        mudou_.notify_all();
    }
    // Waits on the main thread, so it keeps serving the screen calls the runs wait for.
    bool aguardarDentro(int n, std::chrono::milliseconds limite = 10s) {
        const auto prazo = std::chrono::steady_clock::now() + limite;
        std::unique_lock lock(mutex_);
        while (dentro_ < n) {
            if (std::chrono::steady_clock::now() >= prazo)
                return false;
            // The lock is dropped while queued calls are delivered; otherwise a run trying to
            // enter the printing step would be blocked for as long as those calls take.
            lock.unlock();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            lock.lock();
            // Nothing signals this condition when a run posts a call to the main thread, so the
            // wait is cut to 5 ms and the loop goes back to deliver whatever has been queued.
            mudou_.wait_for(lock, 5ms, [&] { return dentro_ >= n; });
        }
        return true;
    }
    // This setter and resultado write without the mutex, so call them before the run is started.
    void falhar() { falhar_ = true; }
    void resultado(bool r) { resultado_ = r; }
    int dentro() {
        std::lock_guard lock(mutex_);
        return dentro_;
    }
    int maxDentro() {
        std::lock_guard lock(mutex_);
        return maxDentro_;
    }
    std::vector<Chamada> chamadas() {
        // Returns a copy, so the caller can walk the list while a run goes on recording.
        std::lock_guard lock(mutex_);
        return chamadas_;
    }
    QStringList caixasPrincipais() {
        QStringList caixas;
        for (const auto& c : chamadas())
            if (!c.secundaria)
                caixas << c.numeroCaixa;
        return caixas;
    }

private:
    std::mutex mutex_;
    std::condition_variable mudou_;
    std::vector<Chamada> chamadas_;
    bool segurar_ = false;
    bool falhar_ = false;
    bool resultado_ = true;
    int dentro_ = 0;
    int maxDentro_ = 0;
};

// Numbering and validation as the test decides them.
class ValidacaoFixa final : public ValidacaoEtiqueta {
public:
    explicit ValidacaoFixa(bool valido = true)
        : valido_(valido) {}
    QString GeraNumeroCaixaEtiqueta(ContextoEtiqueta&) override {
        // Incremented before use: the first number is GERADO1. The counter belongs to the object,
        // so each new Fixture starts again from there.
        return QStringLiteral("GERADO%1").arg(++gerados);
    }
    void ValidarEtiqueta(ContextoEtiqueta& contexto) override {
        // A refusal clears the flag, while an acceptance leaves the context as the run prepared
        // it.
        if (!valido_)
            contexto.validouEtq = false;
    }
    int gerados = 0;

private:
    bool valido_;
};

class RegistrosGravados final : public RegistrosCaixa {
public:
    // Counts the requests for a box record; the other steps do nothing, or report success where a
    // result is due.
    void GerarLoteEntrada(ContextoEtiqueta&) override { ++criados; }
    void AtualizarLoteAbate(ContextoEtiqueta&) override {}
    bool AtualizarPrateleira(ContextoEtiqueta&) override { return true; }
    void DesfazerLoteEntrada(ContextoEtiqueta&, const QString&) override {}
    std::atomic<int> criados = 0;
};

struct Fixture {
    std::shared_ptr<ImpressaoGravada> impressao = std::make_shared<ImpressaoGravada>();
    std::shared_ptr<ValidacaoFixa> validacao = std::make_shared<ValidacaoFixa>();
    std::shared_ptr<RegistrosGravados> registros = std::make_shared<RegistrosGravados>();
    // One installation's print lock, shared by every run it starts.
    std::shared_ptr<platform::print::TFixCriticalSection> secaoImpressao =
        std::make_shared<platform::print::TFixCriticalSection>();

    std::shared_ptr<const ServicosEtiqueta> servicos() const {
        // Each call builds a new service object around the same shared parts, so two runs from one
        // Fixture share the print lock and the recorder. A part replaced in the Fixture, as the
        // invalid-label test does with validacao, must be replaced before this call.
        auto s = std::make_shared<ServicosEtiqueta>();
        s->SecaoCriticaImpressao = secaoImpressao;
        s->impressao = impressao;
        s->validacao = validacao;
        s->registros = registros;
        return s;
    }

    // Last: its label threads are joined before the records they write to go.
    DonoEtiquetas dono;
};

TEtiqueta pedido(const QString& numeroCaixa, int qtd, Tela* tela = nullptr) {
    TEtiqueta e;
    e.imprimeTesteira = true;
    e.usaSpoolImpressora = true;
    e.numeroCaixa = numeroCaixa;
    e.qtdEtiquetas = qtd;
    // One Tela serves as all three screen objects through its base classes. A null tela converts
    // to three null pointers, which is the request without a screen.
    e.BarraProgressao = tela;
    e.BarraStatus = tela;
    e.pnlConfirmaPesagem = tela;
    return e;
}

} // namespace

TEST(LabelRun, AZeroQuantityPrintsOneLabelAndCountsItOnTheMainThreadsScreen) {
    Fixture f;
    Tela tela;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("123"), 0, &tela), false,
                                               f.servicos(), f.dono);
    fim->aguardar();

    EXPECT_TRUE(fim->FprocessoTerminado());
    EXPECT_TRUE(fim->todasImpressas());
    // One label makes two calls, the main layout first and the secondary one after it.
    ASSERT_EQ(f.impressao->chamadas().size(), 2u);
    EXPECT_FALSE(f.impressao->chamadas()[0].secundaria);
    EXPECT_TRUE(f.impressao->chamadas()[1].secundaria);
    EXPECT_EQ(tela.textos, QStringList({QStringLiteral("Etiquetas : 1 de 1"),
                                        QStringLiteral("Etiquetas Impressas: 1 de 1")}));
    EXPECT_EQ(tela.maximo, 1);
    EXPECT_EQ(tela.pos, 1);
    EXPECT_EQ(tela.mostrado, 1);
    // A lower bound only, so a slow machine that keeps the panel up longer does not fail the test.
    EXPECT_GE(tela.visivel, 790ms);
    EXPECT_FALSE(tela.foraDaPrincipal);
}

// The station's requests carry no screen objects: their runs must not wait for a main
// thread that is busy (here: blocked until the run ends, which would never happen if the
// run queued a call to it).
TEST(LabelRun, ARunWithoutScreenObjectsNeverWaitsForTheMainThread) {
    Fixture f;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("7"), 2), false, f.servicos(),
                                               f.dono);
    const auto prazo = std::chrono::steady_clock::now() + 10s;
    // The main thread only sleeps here and delivers no posted events. A call queued to it by the
    // run would stay undelivered, and the loop would end at its 10 s limit with the run
    // unfinished.
    while (!fim->FprocessoTerminado() && std::chrono::steady_clock::now() < prazo)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(fim->FprocessoTerminado()) << "the run waited for the main thread";
    EXPECT_TRUE(fim->todasImpressas());
    EXPECT_EQ(f.impressao->caixasPrincipais(), QStringList({"7", "GERADO1"}));
}

TEST(LabelRun, BoxNumbersFollowTheRequestOrAreGeneratedFromTheSecondLabelOn) {
    struct Caso {
        const char* numero;
        int qtd;
        QStringList esperado;
    };
    // The exempt word is repeated for each label whatever its case. A given number serves the
    // first label only, so \"123\" with two labels yields 123 and GERADO1, and an empty one is
    // generated from the first label on.
    const Caso casos[] = {
        {"ISENTO", 3, {"ISENTO", "ISENTO", "ISENTO"}},
        {"Isento", 2, {"Isento", "Isento"}},
        {"123", 2, {"123", "GERADO1"}},
        {"", 1, {"GERADO1"}},
    };
    for (const auto& c : casos) {
        // A new Fixture for each case restarts the generated numbers at GERADO1 and empties the
        // list of calls.
        Fixture f;
        auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QString::fromUtf8(c.numero), c.qtd),
                                                   false, f.servicos(), f.dono);
        fim->aguardar();
        EXPECT_EQ(f.impressao->caixasPrincipais(), c.esperado) << c.numero;
    }
}

TEST(LabelRun, ALabelNotPrintedButValidIsStillConfirmedOnTheScreen) {
    Fixture f;
    Tela tela;
    TEtiqueta e = pedido(QStringLiteral("1"), 1, &tela);
    // With the main print switched off the printing step is not called at all, yet the run counts
    // the label as done and shows the panel.
    e.imprimeTesteira = false;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
    fim->aguardar();
    EXPECT_TRUE(fim->todasImpressas());
    EXPECT_TRUE(f.impressao->chamadas().empty());
    EXPECT_EQ(tela.mostrado, 1);
    EXPECT_GE(tela.visivel, 790ms);
}

TEST(LabelRun, AnInvalidLabelGetsNoBoxNoPrintAndNoConfirmationButTheScreenAdvances) {
    Fixture f;
    // Replaced before servicos() is called below, since that call copies the pointer into the
    // run's services.
    f.validacao = std::make_shared<ValidacaoFixa>(false);
    Tela tela;
    TEtiqueta e = pedido(QStringLiteral("1"), 2, &tela);
    e.validaTesteira = true;
    // Asks for a box record, so that zero records created shows the effect of the refusal and not
    // of a request that never wanted one.
    e.geraLoteEntrada = true;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
    fim->aguardar();
    EXPECT_FALSE(fim->todasImpressas());
    EXPECT_EQ(f.registros->criados, 0);
    EXPECT_TRUE(f.impressao->chamadas().empty());
    // The position reaches 2 of 2 although nothing was printed: the bar counts labels dealt with,
    // not labels that came out.
    EXPECT_EQ(tela.pos, 2);
    EXPECT_EQ(tela.textos.last(), QStringLiteral("Etiquetas Impressas: 2 de 2"));
    EXPECT_EQ(tela.mostrado, 0);
}

TEST(LabelRun, DirectPortRunsTakeTurnsWhileQueueRunsPrintSideBySide) {
    {
        Fixture f;
        f.impressao->segurar(true);
        TEtiqueta e = pedido(QStringLiteral("ISENTO"), 1);
        // This selects the direct port, where the runs share the Fixture's print lock.
        e.usaSpoolImpressora = false;
        auto primeira = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
        ASSERT_TRUE(f.impressao->aguardarDentro(1));
        auto segunda = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
        // A negative check has to be timed: the first label is still held inside, so a second run
        // that got past the lock would bring the count to 2 within these 300 ms.
        EXPECT_FALSE(f.impressao->aguardarDentro(2, 300ms));
        f.impressao->segurar(false);
        primeira->aguardar();
        segunda->aguardar();
        EXPECT_EQ(f.impressao->maxDentro(), 1);
        EXPECT_EQ(f.impressao->caixasPrincipais().size(), 2);
    }
    {
        // A fresh Fixture, because the peak count and the recorded calls of the first part would
        // otherwise carry over.
        Fixture f;
        f.impressao->segurar(true);
        const TEtiqueta e = pedido(QStringLiteral("ISENTO"), 1);
        auto primeira = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
        auto segunda = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
        EXPECT_TRUE(f.impressao->aguardarDentro(2));
        f.impressao->segurar(false);
        primeira->aguardar();
        segunda->aguardar();
        EXPECT_EQ(f.impressao->maxDentro(), 2);
    }
}

TEST(LabelRun, ATerminationRequestStopsTheRunBeforeItsNextLabel) {
    Fixture f;
    f.impressao->segurar(true);
    auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("ISENTO"), 5), false,
                                               f.servicos(), f.dono);
    ASSERT_TRUE(f.impressao->aguardarDentro(1));
    // The order matters: the first label is known to be inside, the request to stop is made, and
    // only then is the label let go. Released earlier, the run could have begun its second label
    // before the request arrived.
    fim->Terminate();
    f.impressao->segurar(false);
    fim->aguardar();
    EXPECT_TRUE(fim->FprocessoTerminado());
    EXPECT_FALSE(fim->todasImpressas());
    EXPECT_EQ(f.impressao->caixasPrincipais().size(), 1);
}

// The requester's owner of label runs stops and joins them: a run in the middle of a label
// finishes that label, prints no other, and no thread of it is left once the owner says so.
TEST(LabelRun, ItsOwnerStopsItBeforeItsNextLabelAndJoinsItsThread) {
    Fixture f;
    f.impressao->segurar(true);
    auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("ISENTO"), 5), false,
                                               f.servicos(), f.dono);
    ASSERT_TRUE(f.impressao->aguardarDentro(1));
    EXPECT_EQ(f.dono.emAndamento(), 1u);
    // pararTodas has to join a run that is still held in the printing step, so it would block this
    // thread, which is the one that must release the label. Hence the separate thread.
    auto parada = std::async(std::launch::async, [&] { f.dono.pararTodas(); });
    const auto prazo = std::chrono::steady_clock::now() + 10s;
    // The label is let go only after the stop has reached the run; otherwise a second label might
    // start and the count of 1 below would depend on timing.
    while (!fim->Terminated() && std::chrono::steady_clock::now() < prazo)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(fim->Terminated()) << "the owner's stop did not reach the run";
    f.impressao->segurar(false);
    ASSERT_EQ(parada.wait_for(10s), std::future_status::ready) << "the owner did not join";
    EXPECT_TRUE(fim->FprocessoTerminado());
    EXPECT_FALSE(fim->todasImpressas());
    EXPECT_EQ(f.impressao->caixasPrincipais().size(), 1);
    EXPECT_EQ(f.dono.emAndamento(), 0u);
}

// An owner that lives as long as a line runs holds only the runs in progress.
TEST(LabelRun, AnOwnerJoinsTheRunsThatEndedWhenItStartsAnother) {
    Fixture f;
    // Twenty runs one after the other on the same owner: had it kept the ended ones, the count
    // below would be near 20 instead of at most 2.
    for (int i = 0; i < 20; ++i) {
        auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("ISENTO"), 1), false,
                                                   f.servicos(), f.dono);
        fim->aguardar();
        EXPECT_TRUE(fim->todasImpressas());
    }
    // The last run, and the one before it when its thread had not quite left yet.
    EXPECT_LE(f.dono.emAndamento(), 2u);
}

TEST(LabelRun, ALabelThePrinterRefusedIsNotCountedAsPrinted) {
    Fixture f;
    f.impressao->resultado(false);
    Tela tela;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(pedido(QStringLiteral("1"), 1, &tela), false,
                                               f.servicos(), f.dono);
    fim->aguardar();
    EXPECT_FALSE(fim->todasImpressas());
    EXPECT_EQ(f.impressao->chamadas().size(), 1u) << "no secondary layout after a failed main one";
    EXPECT_EQ(tela.mostrado, 0);
}

TEST(LabelRun, AFailingStepEndsTheRunReportsItsEndAndFreesThePrintLock) {
    Fixture f;
    f.impressao->falhar();
    TEtiqueta e = pedido(QStringLiteral("ISENTO"), 3);
    e.usaSpoolImpressora = false;
    auto fim = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
    fim->aguardar();
    EXPECT_FALSE(fim->todasImpressas());
    // Three labels were asked for and one attempt was recorded: the exception ends the whole run,
    // not just the label it hit.
    EXPECT_EQ(f.impressao->chamadas().size(), 1u);

    Fixture seguinte;
    auto depois = TGeraEtiquetaTesteira::CriarEtq(e, false, seguinte.servicos(), seguinte.dono);
    depois->aguardar();
    EXPECT_EQ(seguinte.impressao->caixasPrincipais().size(), 3);
}

TEST(LabelRun, TheRunWorksOnItsOwnCopyOfTheRequest) {
    Fixture f;
    TEtiqueta e = pedido(QString(), 2);
    e.dataBaseName = QStringLiteral("   ");
    auto fim = TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono);
    // Changed after CriarEtq has returned, possibly while the run is working. The empty number the
    // request had at the call still decides, so both labels get generated numbers.
    e.numeroCaixa = QStringLiteral("MUDADO");
    fim->aguardar();
    EXPECT_EQ(f.impressao->caixasPrincipais(),
              QStringList({QStringLiteral("GERADO1"), QStringLiteral("GERADO2")}));
    // The counter in the caller's request is untouched, because the run advances the one in its
    // own copy.
    EXPECT_EQ(e.iteracaoEtiquetas, 0);
}

namespace {

// A second copy flags its box and records why it was printed; a copy that did not come out
// takes the flag back (the reason stays recorded).
class SegundaVia : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(QStringLiteral("insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                            "sequencial_produto, peso, segunda_via) values "
                            "(9101, '00000910104', 1001, 20, 0)"));
    }

    QString estado() const {
        // Gives the flag, a bar, then box, reason and station for each recorded copy, such as
        // \"1|9101,3,ESTACAO-TESTE\". trim_scale drops trailing zeros from the numerics, and
        // concat_ws skips nulls, so with no copy recorded the text would be the flag alone.
        return scalar(QStringLiteral(
            "select concat_ws('|', (select trim_scale(segunda_via) from norva_pcp.lote_entrada "
            "where id_lote_entrada = 9101), (select string_agg(concat_ws(',', "
            "trim_scale(id_lote_entrada), trim_scale(id_motivo_segunda_via), estacao), ';') "
            "from norva_pcp.segunda_via))"));
    }

    // Only the printing is simulated here, with sai as its outcome; the flag and the reason are
    // written to the test database. The call waits for the run, so estado can be read straight
    // afterwards.
    void imprimir(bool sai) {
        Fixture f;
        f.impressao->resultado(sai);
        TEtiqueta e = pedido(QStringLiteral("00000910104"), 1);
        e.seta2ViaImpressa = true;
        e.idLoteEntrada = 9101;
        e.idMotivoSegundaVia = 3;
        e.nomeTerminal = QStringLiteral("ESTACAO-TESTE");
        TGeraEtiquetaTesteira::CriarEtq(e, false, f.servicos(), f.dono)->aguardar();
    }
};

TEST_F(SegundaVia, APrintedCopyFlagsItsBoxAndRecordsTheReason) {
    imprimir(true);
    EXPECT_EQ(estado(), QStringLiteral("1|9101,3,ESTACAO-TESTE"));
}

TEST_F(SegundaVia, ACopyThatDidNotComeOutTakesTheFlagBack) {
    imprimir(false);
    EXPECT_EQ(estado(), QStringLiteral("0|9101,3,ESTACAO-TESTE"));
}

} // namespace
