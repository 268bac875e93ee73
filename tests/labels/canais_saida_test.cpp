#include "fila_propria.h"
#include "labels/canais_saida.h"
#include "platform/print/estado_zpl.h"
#include "platform/print/fila_impressao.h"
#include "support/printer_jobs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <atomic>
#include <cups/cups.h>
#include <future>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Mensagem {
    QString texto;
    int fonte = 0;
    bool som = false;
};

class CanaisDeSaida : public ::testing::Test {
protected:
    QByteArray ler(const QString& caminho) const {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not written)");
    }
    QString escrever(const QString& nome, const QByteArray& conteudo) const {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    QString erroDe(const QString& texto, const QString& destino) {
        try {
            canais.EnviarImpressora(texto, destino);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    QTemporaryDir pasta;
    platform::print::FilaImpressao fila;
    std::vector<Mensagem> mensagens;
    labels::CanaisSaida canais{fila, [this](const QString& t, int f, bool s) {
                                   mensagens.push_back({t, f, s});
                               }};
};

TEST_F(CanaisDeSaida, ALabelTextRewritesAFileOrDeviceInUtf8WithCrLf) {
    const QString destino = escrever("porta", "conteúdo anterior, bem mais longo que a etiqueta");
    canais.EnviarImpressora(QStringLiteral("^XA^FDPeças^XZ"), destino);
    EXPECT_EQ(ler(destino), QByteArray("^XA^FDPe\xc3\xa7"
                                       "as^XZ\r\n"));

    // A blank text (by the plant's trim: control characters too) sends nothing.
    const QString outro = pasta.filePath("nada");
    canais.EnviarImpressora(QStringLiteral(" \r\n\t"), outro);
    EXPECT_FALSE(QFile::exists(outro));

    EXPECT_EQ(erroDe(QStringLiteral("^XA^XZ"), QStringLiteral("/nao/existe/LPT1")),
              QStringLiteral("Problemas ao abrir conexão com a porta /nao/existe/LPT1 da "
                             "impressora !"));
    EXPECT_TRUE(mensagens.empty()) << "the text routine raises; its caller shows the text";
}

TEST_F(CanaisDeSaida, ALabelFileGoesToAPortAsOneLineAndItsProblemsAreShown) {
    EXPECT_TRUE(canais.ImprimirArquivoPorta(pasta.filePath("nao-existe.prn"), "x"));
    EXPECT_TRUE(mensagens.empty());

    const QString arquivo = escrever("etiqueta.prn", "^XA\r\n^FDCaixa^FS\n^XZ\n");
    const QString destino = pasta.filePath("LPT1");
    EXPECT_FALSE(canais.ImprimirArquivoPorta(arquivo, destino));
    EXPECT_EQ(ler(destino), QByteArray("^XA^FDCaixa^FS^XZ\r\n"));
    EXPECT_TRUE(mensagens.empty());

    EXPECT_TRUE(canais.ImprimirArquivoPorta(arquivo, QStringLiteral("/nao/existe/COM1")));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto,
              QStringLiteral("Problemas ao abrir a porta /nao/existe/COM1 da impressora !"));
    EXPECT_EQ(mensagens[0].fonte, 20);
    EXPECT_TRUE(mensagens[0].som);
}

// With the print system out of reach no printer takes a "GENERIC" label: that is a failed
// label, told to the caller as any other, never a label taken for printed.
TEST_F(CanaisDeSaida, AGenericLabelThatNoPrinterTakesIsAFailure) {
    // This thread's print-system address only; restored below.
    cupsSetServer(pasta.filePath("sem-servidor.sock").toUtf8().constData());
    EXPECT_EQ(erroDe(QStringLiteral("^XA^FDPerdida^XZ"), QStringLiteral("GENERIC")),
              QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !"));
    EXPECT_TRUE(mensagens.empty());

    const QString arquivo = escrever("etiqueta.prn", "^XA^FDArquivo^XZ");
    EXPECT_TRUE(canais.ImprimirArquivoPorta(arquivo, QStringLiteral("generic")));
    cupsSetServer(nullptr);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, QStringLiteral("Problemas ao enviar dados para a impressora !"));
    EXPECT_EQ(mensagens[0].fonte, 20);
    EXPECT_TRUE(mensagens[0].som);
}

// The print queue of the test run: a raw queue in front of the printer simulator.
class FilaDeImpressao : public CanaisDeSaida {
protected:
    void SetUp() override {
        if (!impressora.disponivel())
            GTEST_SKIP() << "no print queue in this run (./run test starts one when run as root)";
        impressora.marcarInicio();
    }
    // The jobs the printer received after the test began that carry `marca` (other tests
    // print on the same queue at the same time), waiting for `n` of them.
    QList<QByteArray> recebidos(const QByteArray& marca, int n) {
        return impressora.recebidos(marca, n, 20000);
    }

    testing_support::TrabalhosImpressora impressora;
};

TEST_F(FilaDeImpressao, GenericIsARawJobOnTheFirstPrinterOfThatNameWhichStaysCurrent) {
    canais.EnviarImpressora(QStringLiteral("^XA^FDGenérica^XZ"), QStringLiteral("generic"));
    EXPECT_EQ(fila.impressoraAtual(), qEnvironmentVariable("STATION_TEST_PRINT_QUEUE"));
    canais.EnviarImpressora(QStringLiteral("^XA^FDDispositivo^XZ"), QStringLiteral("TSPRN"));
    const QList<QByteArray> jobs = recebidos("^XA^FDGen", 1) + recebidos("^FDDispositivo", 1);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0], QByteArray("^XA^FDGen\xc3\xa9rica^XZ")) << "a raw job adds no line break";
    EXPECT_EQ(jobs[1], QByteArray("^XA^FDDispositivo^XZ\r\n"));
}

TEST_F(FilaDeImpressao, ALabelFileIsQueuedOnTheCurrentPrinterOrTheOperatorIsTold) {
    const QString arquivo = escrever("etiqueta.prn", "^XA^FDFila^XZ");
    EXPECT_EQ(canais.ImprimirArquivoSpool(arquivo, QString()), 0);
    const QList<QByteArray> jobs = recebidos("^FDFila", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], QByteArray("^XA^FDFila^XZ"));
    EXPECT_TRUE(mensagens.empty());

    EXPECT_NE(canais.ImprimirArquivoSpool(arquivo, QStringLiteral("Nao_Instalada")), 0);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(
        mensagens[0].texto.startsWith(QStringLiteral("Impressora Padrão não localizada !\r")));
    EXPECT_EQ(mensagens[0].fonte, 9);
}

// One request per job: the print system's refusal must still reach the caller, and a file
// that cannot be read must not become an empty job.
TEST_F(FilaDeImpressao, AJobThePrintSystemRefusesOrAFileItCannotReadIsAFailure) {
    const QString ausente = QStringLiteral("Nao_Instalada");
    try {
        fila.enviarBruto(ausente, "^XA^FDRecusada^XZ", QStringLiteral("teste"));
        ADD_FAILURE() << "a job on a printer that is not there was taken";
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }

    QString motivo;
    const QString arquivo = escrever("etiqueta.prn", "^XA^FDArquivo^XZ");
    EXPECT_NE(fila.enviarArquivo(ausente, arquivo, QStringLiteral("teste"), &motivo), 0);
    EXPECT_FALSE(motivo.isEmpty());
    motivo.clear();
    const QString impressora = qEnvironmentVariable("STATION_TEST_PRINT_QUEUE");
    EXPECT_NE(
        fila.enviarArquivo(impressora, arquivo + "-nao-existe", QStringLiteral("teste"), &motivo),
        0);
    EXPECT_FALSE(motivo.isEmpty());

    // The connection is left ready: the next job comes out whole.
    fila.enviarBruto(impressora, "^XA^FDDepois^XZ", QStringLiteral("teste"));
    const QList<QByteArray> jobs = recebidos("^FDDepois", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], QByteArray("^XA^FDDepois^XZ"));
}

} // namespace

namespace {

// Runs `fn` on a thread of its own: its result, or nothing when it has not returned within
// `espera`. The thread is then left behind, so that a hang fails the test instead of
// freezing it; `fn` must own what it uses.
template <class Fn>
auto dentroDe(std::chrono::seconds espera, Fn fn) -> std::optional<decltype(fn())> {
    auto promessa = std::make_shared<std::promise<decltype(fn())>>();
    auto futuro = promessa->get_future();
    std::thread([promessa, fn = std::move(fn)]() mutable { promessa->set_value(fn()); }).detach();
    if (futuro.wait_for(espera) != std::future_status::ready)
        return std::nullopt;
    return futuro.get();
}

// A port destination that does not take the label within the limit (a FIFO nobody reads:
// its open would block for ever; a device that refuses the bytes) is a failed label, and
// the station goes on. Run where the test can bound it: a hang must fail the test, not
// freeze it.
TEST_F(CanaisDeSaida, APortThatDoesNotTakeTheLabelIsAFailureWithinTheLimit) {
    const QString fifo = pasta.filePath("fifo-sem-leitor");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Caso {
        QString destino;
        QString detalhe;
    };
    const std::vector<Caso> casos = {
        {fifo, QStringLiteral("não respondeu no prazo")},
        {QStringLiteral("/dev/full"), QStringLiteral("recusou os dados")},
    };
    const QString arquivo = escrever("etiqueta.prn", "^XA^FDPorta^XZ");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.destino.toStdString());
        auto mostradas = std::make_shared<std::atomic<int>>(0);
        auto curtos = std::make_shared<labels::CanaisSaida>(
            fila, [mostradas](const QString&, int, bool) { ++*mostradas; },
            std::chrono::milliseconds(300));
        const auto erro = dentroDe(std::chrono::seconds(60), [curtos, destino = caso.destino] {
            try {
                curtos->EnviarImpressora(QStringLiteral("^XA^FDPorta^XZ"), destino);
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        });
        ASSERT_TRUE(erro.has_value()) << "the label hung on its port";
        EXPECT_EQ(*erro, QStringLiteral("Problemas ao abrir conexão com a porta ") + caso.destino +
                             QStringLiteral(" da impressora !"));
        EXPECT_TRUE(curtos->motivoFalha().contains(caso.detalhe))
            << curtos->motivoFalha().toStdString();

        const auto falhou =
            dentroDe(std::chrono::seconds(60), [curtos, arquivo, destino = caso.destino] {
                return curtos->ImprimirArquivoPorta(arquivo, destino);
            });
        ASSERT_TRUE(falhou.has_value()) << "the label file hung on its port";
        EXPECT_TRUE(*falhou) << "a label file that did not reach the port failed";
        EXPECT_EQ(mostradas->load(), 1);
        EXPECT_TRUE(curtos->motivoFalha().contains(caso.detalhe))
            << curtos->motivoFalha().toStdString();
    }
}

// The same FIFO with a reader takes the label: the non-blocking open waits for it.
TEST_F(CanaisDeSaida, AFifoWithAReaderGetsTheWholeLabel) {
    const QString fifo = pasta.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto leitor = std::async(std::launch::async, [&] {
        QFile f(fifo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not opened)");
    });
    canais.EnviarImpressora(QStringLiteral("^XA^FDLida^XZ"), fifo);
    ASSERT_EQ(leitor.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(leitor.get(), QByteArray("^XA^FDLida^XZ\r\n"));
}

TEST(EstadoZpl, TheHostStatusTellsTheFaultsThatKeepALabelIn) {
    const auto resposta = [](const char* papel, const char* pausa, const char* cheio,
                             const char* cabeca) {
        return QByteArray("\x02"
                          "030,") +
               papel + "," + pausa + ",1218,000," + cheio +
               ",0,0,000,0,0,0\x03\r\n\x02"
               "001,0," +
               cabeca +
               ",0,0,2,6,0,00000000,1,000\x03\r\n\x02"
               "1234,0\x03\r\n";
    };
    struct Caso {
        QByteArray texto;
        std::optional<QStringList> falhas;
    };
    const std::vector<Caso> casos = {
        {resposta("0", "0", "0", "0"), QStringList{}},
        {resposta("1", "0", "0", "0"), QStringList{"sem papel"}},
        {resposta("0", "1", "0", "1"), QStringList{"em pausa", "cabeça de impressão aberta"}},
        {resposta("0", "0", "1", "0"), QStringList{"memória de recepção cheia"}},
        // Cut short, or not a status at all: no status, never a fault or a ready printer.
        {resposta("1", "0", "0", "0").left(40), std::nullopt},
        {QByteArray("\x02"
                    "x,y\x03\x02"
                    "z\x03\x02"
                    "w\x03"),
         std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        const auto estado = platform::print::interpretarEstadoZpl(caso.texto);
        ASSERT_EQ(estado.has_value(), caso.falhas.has_value());
        if (estado) {
            EXPECT_EQ(estado->falhas(), *caso.falhas);
        }
    }
}

// A device on a raw port that keeps the connection and says nothing does not speak ZPL
// status: that tells nothing about the label. One that cannot be reached is not printing.
TEST(EstadoZpl, APrinterThatIsSilentTellsNothingAndOneThatIsAwayIsAFault) {
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(escuta, 4), 0); // connections complete, nobody ever answers
    socklen_t tamanho = sizeof endereco;
    ::getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    const quint16 porta = ntohs(endereco.sin_port);

    using Resultado = platform::print::ConsultaEstadoZpl::Resultado;
    const auto calada = platform::print::consultarEstadoZpl(QStringLiteral("127.0.0.1"), porta,
                                                            std::chrono::milliseconds(200));
    EXPECT_EQ(calada.resultado, Resultado::SemResposta) << calada.detalhe.toStdString();
    ::close(escuta);
    const auto ausente = platform::print::consultarEstadoZpl(QStringLiteral("127.0.0.1"), porta,
                                                             std::chrono::milliseconds(2000));
    EXPECT_EQ(ausente.resultado, Resultado::Inacessivel) << ausente.detalhe.toStdString();
}

// Jobs on a queue of the test's own, in front of a printer simulator of its own.
class FilaConfirmada : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::TrabalhosImpressora().disponivel())
            GTEST_SKIP() << "no print queue in this run (./run test starts one when run as root)";
        fila_ = std::make_unique<label_tests::FilaPropria>();
        ASSERT_TRUE(fila_->pronta());
    }
    // The reason the job was not printed; empty when it was.
    QString enviar(platform::print::FilaImpressao& impressao, const QByteArray& dados) {
        auto envio = std::async(std::launch::async, [&] {
            try {
                impressao.enviarBruto(fila_->nome(), dados, QStringLiteral("teste"));
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
            return QString();
        });
        if (envio.wait_for(std::chrono::seconds(90)) != std::future_status::ready) {
            ADD_FAILURE() << "the job was never confirmed nor failed";
            envio.wait();
        }
        return envio.get();
    }

    platform::print::FilaImpressao impressao;
    std::unique_ptr<label_tests::FilaPropria> fila_;
};

TEST_F(FilaConfirmada, AJobIsPrintedOnlyWhenThePrinterIsReady) {
    using Fault = sim::PrinterSimulator::Fault;
    struct Caso {
        const char* nome;
        Fault falha;
        QString motivo; // empty: printed
    };
    const std::vector<Caso> casos = {
        {"ready", Fault::None, {}},
        {"paper out", Fault::PaperOut, QStringLiteral("sem papel")},
        {"paused", Fault::Pause, QStringLiteral("em pausa")},
        {"head open", Fault::HeadOpen, QStringLiteral("cabeça de impressão aberta")},
        {"refusing", Fault::Refuse, QStringLiteral("sem informar seu estado")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        fila_->falha(caso.falha);
        const int antes = fila_->trabalhosGuardados();
        const QString motivo = enviar(impressao, "^XA^FDConfirmada^XZ");
        if (caso.motivo.isEmpty()) {
            EXPECT_EQ(motivo, QString());
            EXPECT_EQ(fila_->trabalhosGuardados(), antes + 1);
        } else {
            EXPECT_TRUE(motivo.contains(caso.motivo)) << motivo.toStdString();
            EXPECT_TRUE(motivo.contains(fila_->nome())) << motivo.toStdString();
            EXPECT_EQ(fila_->trabalhosGuardados(), antes);
        }
    }
}

// A job the queue cancels is not printed; one that has not ended at the limit is cancelled
// (it must not come out later for a box already rejected) and not printed either.
TEST_F(FilaConfirmada, AJobThatIsCancelledOrNeverEndsIsNotPrinted) {
    ASSERT_TRUE(fila_->parar());
    auto cancelamento = std::async(std::launch::async, [this] {
        QList<int> ativos;
        (void)QTest::qWaitFor([&] { return !(ativos = fila_->trabalhosAtivos()).isEmpty(); },
                              30000);
        for (int id : ativos)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, fila_->nome().toUtf8().constData(), id, 0);
        return ativos.size();
    });
    const QString cancelado = enviar(impressao, "^XA^FDCancelada^XZ");
    EXPECT_EQ(cancelamento.get(), 1);
    EXPECT_TRUE(cancelado.contains(QStringLiteral("foi cancelado"))) << cancelado.toStdString();

    platform::print::FilaImpressao curta({std::chrono::milliseconds(500), {}});
    const QString parado = enviar(curta, "^XA^FDParada^XZ");
    EXPECT_TRUE(parado.contains(QStringLiteral("não terminou em 500 ms (estado pendente")))
        << parado.toStdString();
    EXPECT_TRUE(parado.endsWith(QStringLiteral("e foi cancelado"))) << parado.toStdString();
    EXPECT_TRUE(fila_->trabalhosAtivos().isEmpty());
    EXPECT_EQ(fila_->trabalhosGuardados(), 0);
}

} // namespace
