#include "devices/captura_balanca.h"
#include "devices/reproducao_balanca.h"
#include "pseudo_terminal.h"
#include "scale_simulator.h"
#include "tcp_scale_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace devices;

namespace {

// What a line delivered for a while, recorded read by read as the capture records it.
CapturaBalanca gravar(QIODevice& linha, int ms) {
    CapturaBalanca captura;
    captura.estacao = QStringLiteral("SIMULADOR");
    captura.inicio = QDateTime::currentDateTime();
    QElapsedTimer relogio;
    relogio.start();
    QObject contexto;
    QObject::connect(&linha, &QIODevice::readyRead, &contexto, [&] {
        captura.trechos.push_back({relogio.elapsed(), linha.readAll()});
    });
    QTest::qWait(ms);
    return captura;
}

// The fixed-position layout of the simulator's frames: stability mark at 1, the weight's
// digits from 2, three decimals.
TParametrizacaoPeriferico parametrosFixos(int digitos) {
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = QStringLiteral("S");
    p.PosicoesInicioEstab = 1;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = 2;
    p.TamanhoString = digitos;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    return p;
}

struct Formato {
    const char* nome;
    sim::ScaleFrameFormat formato;
    bool rede;
    sim::ScaleSimulator::Fault falha;
    // How the station's record describes the scale, then the replay's overrides.
    TParametrizacaoPeriferico parametros;
    QStringList ajustes;
};

std::vector<Formato> formatos() {
    std::vector<Formato> lista;
    {
        // The demo plant's serial frames: STX, mark, seven digits, "kg", CR LF, ETX; with
        // random bytes (control characters among them) around and instead of frames.
        Formato f{"fixo_serial_stx_etx_com_lixo",
                  {},
                  false,
                  sim::ScaleSimulator::Fault::Garbage,
                  parametrosFixos(7),
                  {}};
        f.formato.prefix = "\x02";
        f.formato.suffix = "kg\r\n\x03";
        f.formato.weightDigits = 7;
        f.parametros.CaracterInicio = 2;
        f.parametros.CaracterFim = 3;
        lista.push_back(f);
    }
    {
        // A network scale: STX, mark, six digits, CR LF; cut by STX and the frame's length,
        // with random bytes on the line.
        Formato f{"fixo_rede_com_lixo", {}, true, sim::ScaleSimulator::Fault::Garbage,
                  parametrosFixos(6),   {}};
        f.formato.prefix = "\x02";
        f.formato.suffix = "\r\n";
        f.parametros.balancaComunicacao = QStringLiteral("I");
        f.parametros.CaracterInicio = 2;
        f.parametros.TamanhoBuffer = 9;
        lista.push_back(f);
    }
    {
        // "[12.500]" lines, read in mode B when the replay is told to.
        Formato f{"colchetes_serial",
                  {},
                  false,
                  sim::ScaleSimulator::Fault::Duplicate,
                  parametrosFixos(6),
                  {QStringLiteral("protocoloCapturaPeso=2")}};
        f.formato.kind = sim::ScaleFrameFormat::Kind::Bracketed;
        f.formato.suffix = "\r\n";
        f.parametros.CaracterFim = 10;
        lista.push_back(f);
    }
    {
        // "1 012500" lines: a weighing number in front of the weight (mode S).
        Formato f{"sequencia_serial",
                  {},
                  false,
                  sim::ScaleSimulator::Fault::None,
                  parametrosFixos(6),
                  {QStringLiteral("FormaEnvioPeso=1"),
                   QStringLiteral("PosicaoInicioIndicadorPesagem=1")}};
        f.formato.kind = sim::ScaleFrameFormat::Kind::Sequence;
        f.formato.prefix = "\x02";
        f.formato.suffix = "\r\n\x03";
        f.parametros.CaracterInicio = 2;
        f.parametros.CaracterFim = 3;
        lista.push_back(f);
    }
    return lista;
}

class ReplayOfSimulatorFrames : public testing::TestWithParam<Formato> {};

TEST_P(ReplayOfSimulatorFrames, GivesTheSimulatorsWeightAsTheOnlyStableOne) {
    const Formato& caso = GetParam();
    sim::ScaleSimulator balanca;
    balanca.setFormat(caso.formato);
    balanca.setReading(12.5, true);
    balanca.setIntervalMs(20);
    balanca.setFault(caso.falha);

    CapturaBalanca captura;
    if (caso.rede) {
        sim::TcpScaleServer servidor(&balanca);
        ASSERT_TRUE(servidor.listen());
        balanca.start();
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), servidor.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        captura = gravar(socket, 800);
    } else {
        sim::PseudoTerminal linha;
        ASSERT_TRUE(linha.isValid()) << linha.errorString().toStdString();
        balanca.addLine(&linha);
        QSerialPort porta(linha.devicePath());
        ASSERT_TRUE(porta.open(QIODevice::ReadOnly)) << porta.errorString().toStdString();
        balanca.start();
        captura = gravar(porta, 800);
    }
    balanca.stop();
    ASSERT_FALSE(captura.trechos.empty());

    // Through the capture file and back, as the replay reads it.
    captura.parametros = caso.parametros;
    QBuffer arquivo;
    arquivo.open(QIODevice::ReadWrite);
    gravarCaptura(captura, arquivo);
    arquivo.seek(0);
    const CapturaBalanca lida = lerCaptura(arquivo);
    TParametrizacaoPeriferico parametros = lida.parametros;
    aplicarAjustes(parametros, caso.ajustes);

    const ResultadoReproducao r = reproduzirCaptura(lida, parametros);
    ASSERT_GT(r.estaveis, 3) << relatorioReproducao(lida, parametros).toStdString();
    // A new weighing (mode S) reads zero on its first frame; every other stable weight is
    // the scale's.
    for (const auto& [peso, vezes] : r.pesosEstaveis)
        EXPECT_TRUE(peso == 12.5 || (peso == 0 && vezes == 1)) << peso << " x" << vezes;
    EXPECT_GE(r.pesosEstaveis.at(12.5), 3);

    if (!caso.ajustes.isEmpty()) {
        // As the station sets the parser up (fixed positions), these frames give no
        // stable weight; the summary names the setting that does.
        const ResultadoReproducao comoEstacao = reproduzirCaptura(lida, lida.parametros);
        EXPECT_EQ(comoEstacao.pesosEstaveis.count(12.5), 0u);
        const QString texto = relatorioReproducao(lida, lida.parametros);
        EXPECT_TRUE(texto.contains(QStringLiteral("  ") + caso.ajustes.join(u' ') + u':'))
            << texto.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Formatos, ReplayOfSimulatorFrames, testing::ValuesIn(formatos()),
                         [](const testing::TestParamInfo<Formato>& i) { return i.param.nome; });

// Frames that cannot be read are counted and shown as such, and leave the previous weight
// standing; none of them is taken for a weight.
TEST(ScaleReplay, FramesThatDoNotReadAreReportedAndNeverTakenForAWeight) {
    CapturaBalanca captura;
    captura.estacao = QStringLiteral("X");
    captura.parametros = parametrosFixos(6);
    captura.parametros.CaracterFim = 10;
    const QList<QByteArray> linhas{"S012500\n", "S01X500\n", "S-12500\n", "\x01\x02\x7f\xff\n",
                                   "M013000\n", "S\n",       "S012500\n"};
    for (int i = 0; i < linhas.size(); ++i)
        captura.trechos.push_back({i * 100, linhas[i]});

    const ResultadoReproducao r = reproduzirCaptura(captura, captura.parametros);
    ASSERT_EQ(r.quadros.size(), 7u);
    using S = QuadroReproduzido::Situacao;
    const std::vector<S> esperadas{S::Estavel,  S::NaoLido, S::NaoLido, S::NaoLido,
                                   S::Instavel, S::NaoLido, S::Estavel};
    for (std::size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(r.quadros[i].situacao, esperadas[i])
            << i << " " << r.quadros[i].quadro.toStdString();
    EXPECT_EQ(r.naoLidos, 4);
    EXPECT_EQ(r.pesosEstaveis, (std::map<double, int>{{12.5, 2}}));
    EXPECT_DOUBLE_EQ(r.quadros[4].peso, 13.0);

    const QString texto = relatorioReproducao(captura, captura.parametros);
    EXPECT_TRUE(texto.contains(QStringLiteral("não lido  \"S01X500\"")));
    // The trim of the serial path drops the leading control characters, as the station's.
    EXPECT_TRUE(texto.contains(QStringLiteral("não lido  \"<7F><FF>\"")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo: 7 quadros, 2 estáveis, 1 instáveis, 0 "
                                              "aguardando confirmação, 4 não lidos; pesos "
                                              "estáveis: 12,500 (2)")))
        << texto.toStdString();
}

TEST(ScaleCaptureFile, KeepsEveryByteAndRefusesWhatIsNotACapture) {
    CapturaBalanca captura;
    captura.estacao = QStringLiteral("ESTAÇÃO 1");
    captura.inicio = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7, 250));
    captura.parametros = parametrosFixos(7);
    captura.parametros.CaracterEstab = QStringLiteral("S");
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos += char(b);
    captura.trechos = {{0, todos}, {1500, "\t\n\r"}};
    QBuffer arquivo;
    arquivo.open(QIODevice::ReadWrite);
    gravarCaptura(captura, arquivo);
    arquivo.seek(0);
    const CapturaBalanca lida = lerCaptura(arquivo);
    EXPECT_EQ(lida.estacao, captura.estacao);
    EXPECT_EQ(lida.inicio, captura.inicio);
    ASSERT_EQ(lida.trechos.size(), 2u);
    EXPECT_EQ(lida.trechos[0].bytes, todos);
    EXPECT_EQ(lida.trechos[1].ms, 1500);
    EXPECT_EQ(lida.trechos[1].bytes, QByteArray("\t\n\r"));
    for (const QString& chave : chavesParametrosBalanca())
        EXPECT_EQ(valorParametroBalanca(lida.parametros, chave),
                  valorParametroBalanca(captura.parametros, chave))
            << chave.toStdString();

    for (const QByteArray& ruim :
         {QByteArray("estacao=X\n"), QByteArray("estacao=X\nchave_nova=1\n\n"),
          QByteArray("TamanhoBuffer=dez\n\n"), QByteArray("estacao=X\n\n10\tzz\n"),
          QByteArray("estacao=X\n\n-5\t41\n"), QByteArray("estacao=X\n\n10\t414\n")}) {
        QBuffer b;
        b.setData(ruim);
        b.open(QIODevice::ReadOnly);
        EXPECT_THROW(lerCaptura(b), std::runtime_error) << ruim.toStdString();
    }
}

TEST(ScaleReplay, OverridesAreCheckedByName) {
    TParametrizacaoPeriferico p;
    aplicarAjustes(p, {QStringLiteral("tamanhobuffer=12"), QStringLiteral("CaracterEstab=E")});
    EXPECT_EQ(p.TamanhoBuffer, 12);
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("E"));
    for (const QString& ruim : {QStringLiteral("TamanhoBuffer"), QStringLiteral("Nada=1"),
                                QStringLiteral("NumeroDecimais=três"), QStringLiteral("=1"),
                                QStringLiteral("protocoloBalancaPrix=70000")})
        EXPECT_THROW(aplicarAjustes(p, {ruim}), std::invalid_argument) << ruim.toStdString();
}

} // namespace
