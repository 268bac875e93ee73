#include "labels/canais_saida.h"
#include "platform/print/fila_impressao.h"
#include "support/printer_jobs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdexcept>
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
