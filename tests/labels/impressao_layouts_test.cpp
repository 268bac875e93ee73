/*
 * Runs label requests through the real layout printing step against the test database and compares
 * the exact bytes that reach a file, a device or the print queue. A test writes a layout with
 * layoutCampos or uses a demo one, builds a request with caixa, and prints it with imprimir.
 * Besides the output it checks the messages shown, the undo reasons given to RegistrosAnotados and
 * that no label file is left behind. Layouts come in two kinds, field lists and templates, which
 * differ in the parameters they offer and in what they take back on failure. The queue tests at
 * the end are skipped when the run has no print queue.
 */
#include "labels/geracao/gera_etiqueta_testeira.h"
#include "labels/layout/impressao_layouts.h"
#include "labels/layout/registro_abate.h"
#include "library/database_functions.h"
#include "platform/print/fila_impressao.h"
#include "support/printer_jobs.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

using labels::TEtiqueta;

struct Mensagem {
    QString texto;
    int fonte = 0;
    bool som = false;
};

// The box-record step is not this step's: it only has to receive the undo reasons.
class RegistrosAnotados final : public labels::RegistrosCaixa {
public:
    void GerarLoteEntrada(labels::ContextoEtiqueta&) override {}
    void AtualizarLoteAbate(labels::ContextoEtiqueta&) override {}
    bool AtualizarPrateleira(labels::ContextoEtiqueta&) override { return true; }
    void DesfazerLoteEntrada(labels::ContextoEtiqueta&, const QString& motivo) override {
        // The undo may arrive on a label thread while the test thread owns the list, so both sides
        // go through this mutex.
        std::lock_guard lock(mutex);
        motivos.push_back(motivo);
    }
    std::mutex mutex;
    QStringList motivos;
};

// Labels printed by real label runs on the real schema, under the station login, into
// real files (and the test run's print queue); the demo plant's layouts and a few of the
// test's own.
class ImpressaoLayouts : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The box that the layouts look up by its number. Its weight of 1234.5, its 7 pieces and
        // its dates are what the expected label texts below are made of.
        exec("insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
             "sequencial_produto, peso, quantidade, tara_total, data_impressa, data_validade, "
             "id_idioma, id_linha_producao, codigo_sif) values (9001, '00000900104', "
             "'2026-03-02', 1003, 1234.5, 7, 1.2, '2026-03-02', '2026-04-16', 14, 4, 4271)");
        registros = std::make_shared<RegistrosAnotados>();
        servicos = std::make_shared<labels::ServicosEtiqueta>();
        // This list has no lock, so read or clear it between runs, once imprimir or the wait for
        // the run has returned.
        servicos->mostrarMensagem = [this](const QString& t, int f, bool s) {
            mensagens.push_back({t, f, s});
        };
        servicos->registros = registros;
        servicos->impressao = std::make_shared<labels::ImpressaoLayouts>(
            std::make_shared<platform::print::FilaImpressao>(),
            labels::OpcoesImpressaoLayouts{pastaEtiquetas(), {}});
    }

    QString pastaEtiquetas() const { return pasta.filePath(QStringLiteral("etiquetas")); }
    // An ordinary file path in the temporary folder. The file does not exist until something is
    // sent, which is why its absence proves that nothing was.
    QString porta() const { return pasta.filePath(QStringLiteral("LPT1")); }

    // A station box request for the demo box, printed to a file standing for the port.
    TEtiqueta caixa(double idLayout) const {
        // The fields here suit both kinds of layout; idLayout alone picks the one used. Tests then
        // override single fields, most often the port, the line or the box number.
        TEtiqueta etq;
        etq.imprimeTesteira = true;
        // The request created a record, so a failed label has something to take back.
        etq.reprocessamento = 1;
        etq.qtdEtiquetas = 1;
        etq.numeroCaixa = QStringLiteral("00000900104");
        etq.codigoProduto = QStringLiteral("100103");
        etq.idLinhaProducao = 4;
        etq.codigoEmpresa = db::Variant(1.0);
        etq.dataProducao = QDateTime(QDate(2026, 3, 2), QTime(6, 30));
        etq.dataValidade = QDateTime(QDate(2026, 4, 16), QTime(0, 0));
        etq.idLayoutImpressao = idLayout;
        etq.portaImpressora = porta();
        return etq;
    }

    // Runs the request to its end; true when its label came out.
    bool imprimir(const TEtiqueta& etq, bool interna = false) {
        const auto execucao = labels::TGeraEtiquetaTesteira::CriarEtq(etq, interna, servicos, dono);
        // todasImpressas has its final answer only when the run has ended, so the wait must come
        // first.
        execucao->aguardar();
        return execucao->todasImpressas();
    }

    QByteArray recebido(const QString& caminho) const {
        QFile f(caminho);
        // A missing file gives a marker text rather than empty bytes, so a failed comparison tells
        // a label that never arrived from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(nothing arrived)");
    }

    // A field-list layout with one record per entry of `registros`; each field is
    // (tipo, formato, tamanho, conteudo, elimina_espaco_vazio) in SQL literals.
    void layoutCampos(int id, const QString& sql,
                      const std::vector<std::pair<int, QStringList>>& registrosLayout,
                      int ativo = 1) {
        // Ids are built from the layout's: the first record of 7001 is 700101 and its first field
        // 70010101, so a layer can hold 99 entries before ids run into the next one's. The free
        // text is passed to arg last, so that a percent sign followed by a digit in it is not
        // taken for a placeholder.
        exec(QStringLiteral("insert into norva_ven.layout_exp (id_layout_exp, descricao, ativo, "
                            "novo_layout, sql) values (%1, 'Teste %1', %2, 0, %3)")
                 .arg(id)
                 .arg(ativo)
                 .arg(literal(sql)));
        int registro = 0;
        for (const auto& [fixo, campos] : registrosLayout) {
            ++registro;
            const int idRegistro = id * 100 + registro;
            exec(QStringLiteral("insert into norva_ven.layout_exp_registro values (%1, %2, %3, %4)")
                     .arg(idRegistro)
                     .arg(id)
                     .arg(registro)
                     .arg(fixo));
            int ordem = 0;
            for (const QString& campo : campos) {
                ++ordem;
                // Four placeholders fill eight columns: campo itself carries the last five values,
                // separated by commas. It must therefore have exactly five SQL literals, in the
                // order of the column list.
                exec(QStringLiteral("insert into norva_ven.layout_exp_campo (id_layout_exp_campo, "
                                    "id_layout_exp_registro, ordem, tipo, formato, tamanho, "
                                    "conteudo, elimina_espaco_vazio) values (%1, %2, %3, %4)")
                         .arg(idRegistro * 100 + ordem)
                         .arg(idRegistro)
                         .arg(ordem)
                         .arg(campo));
            }
        }
    }

    static QString literal(const QString& texto) {
        QString t = texto;
        // Doubles each single quote and wraps the text in quotes, so that a'b becomes 'a''b'. The
        // replacement works in place, hence the copy above.
        return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
    }

    QStringList motivos() {
        std::lock_guard lock(registros->mutex);
        return registros->motivos;
    }

    bool pastaVazia() const {
        // Hidden files count as left behind too. A folder that was never created lists nothing, so
        // it passes as empty.
        return QDir(pastaEtiquetas()).entryList(QDir::Files | QDir::Hidden).isEmpty();
    }

    // Declared before dono and so destroyed after it: the folder is removed once the label threads
    // have been joined.
    QTemporaryDir pasta;
    std::shared_ptr<RegistrosAnotados> registros;
    std::shared_ptr<labels::ServicosEtiqueta> servicos;
    std::vector<Mensagem> mensagens;
    // Last: its label threads are joined before what they use goes.
    labels::DonoEtiquetas dono;
};

TEST_F(ImpressaoLayouts, AFixedRecordPadsItsConstantAndTheLineLosesItsTrailingBlanks) {
    // The data statement names its column without quotes: this database reports it in
    // lower case, the layout says NUMERO_CAIXA as the suite's layouts do.
    layoutCampos(7001,
                 "select numero_caixa from norva_pcp.lote_entrada where numero_caixa = "
                 ":numero_caixa",
                 {{1, {"'C', null, 5, 'ABC', 0", "'V', null, 15, 'NUMERO_CAIXA', 0"}}});
    // The request below carries the badge A123 and this row A123-7; the row is still the one
    // marked as printed.
    exec("insert into norva_pec.registro_abate (id_registro_abate, cracha, data_abate, "
         "codigo_empresa) values (1, 'A123-7', '2026-03-01', 1)");
    TEtiqueta etq = caixa(7001);
    etq.setaImpressaoClassificacaoFinalRastreabilidade = true;
    etq.cracha = QStringLiteral("A123");
    etq.dataAbate = db::Variant(QDateTime(QDate(2026, 3, 1), QTime(5, 0)));
    EXPECT_TRUE(imprimir(etq));
    // ABC is padded to 5, giving two blanks. The box number fills 11 of its 15 places, and the 4
    // blanks left at the end of the line are cut before the line break.
    EXPECT_EQ(recebido(porta()), QByteArray("ABC  00000900104\r\n"));
    EXPECT_EQ(scalar("select imprimiu from norva_pec.registro_abate"), "1");
    EXPECT_TRUE(mensagens.empty());
    EXPECT_TRUE(motivos().isEmpty());
    EXPECT_TRUE(pastaVazia()) << "the label file is deleted once sent";
    EXPECT_EQ(scalar("select data_utilizacao is not null from norva_ven.layout_exp where "
                     "id_layout_exp = 7001"),
              "t");
}

TEST_F(ImpressaoLayouts, NumbersTakeADecimalCommaAndDatesTheirMask) {
    // Shows how mask, size and the last field setting combine. -5.5 under 990D0 with size 8 gives
    // \"-5,5\" and four blanks; 42 under FM000 gives 042; the 19-character timestamp gets one
    // blank to reach 20. The text with blanks around it keeps them when the last setting is 0, so
    // size 4 leaves \"  te\", and loses them when it is 1. The boolean prints nothing, which is
    // why a bar follows \"  te\" directly.
    layoutCampos(
        7002,
        "select 1234567.891 as \"N\", cast(-5.5 as double precision) as \"F\", 42 as "
        "\"I\", timestamp '2026-03-02 14:05:09' as \"T\", date '2026-04-16' as \"D\", "
        "'  texto  ' as \"S\", true as \"B\"",
        {{1,
          {"'V', 'FM9G999G990D00', null, 'N', 1", "'C', null, 1, '|', 0", "'V', '990D0', 8, 'F', 0",
           "'C', null, 1, '|', 0", "'V', 'FM000', 3, 'I', 0", "'C', null, 1, '|', 0",
           "'V', 'DD/MM/YYYY HH24:MI:SS', 20, 'T', 0", "'C', null, 1, '|', 0",
           "'V', 'DD/MM/YYYY', null, 'D', 1", "'C', null, 1, '|', 0", "'V', null, 4, 'S', 0",
           "'V', null, null, 'B', 0", "'C', null, 1, '|', 0"}},
         {0,
          {"'V', '990D0', null, 'F', 0", "'C', null, 8, '  livre ', 0", "'V', null, null, 'S', 1",
           "'C', null, null, ' ', 0"}}});
    TEtiqueta etq = caixa(7002);
    etq.usaSpoolImpressora = false;
    EXPECT_TRUE(imprimir(etq));
    // A port receives the file's lines joined; each line was trimmed first.
    EXPECT_EQ(recebido(porta()), QByteArray("1.234.567,89|-5,5    |042|02/03/2026 14:05:09 |"
                                            "16/04/2026|  te|"
                                            "-5,5  livre texto\r\n"));
    EXPECT_TRUE(mensagens.empty()) << mensagens.front().texto.toStdString();
}

TEST_F(ImpressaoLayouts, HexadecimalFieldsMakeOneUnicodeTextForThePrinter) {
    // The hexadecimal text holds UTF-16 units with the low byte first: 4100 is U+0041, the letter
    // A, and E700 is U+00E7. The printer receives them as UTF-8, so the second one becomes the
    // bytes C3 A7. The two records arrive joined in one line.
    layoutCampos(7003, "select '4100E700' as \"HEX\", 'Costela' as \"NOME\"",
                 {{0,
                   {"'C', null, null, '^XA^FD', 0", "'U', null, null, 'HEX', 1",
                    "'C', null, null, ' ', 0", "'V', null, null, 'NOME', 0"}},
                  {0, {"'C', null, null, '^FS^XZ', 0"}}});
    EXPECT_TRUE(imprimir(caixa(7003)));
    EXPECT_EQ(recebido(porta()), QByteArray("^XA^FDA\xc3\xa7 Costela^FS^XZ\r\n"));
    EXPECT_TRUE(pastaVazia());

    // Such a text that cannot be sent fails quietly and takes nothing back.
    TEtiqueta etq = caixa(7003);
    // The folder does not exist, so the port cannot be opened. Compare the test of a failed send
    // further down, where a layout without a hexadecimal field shows a message and records an
    // undo.
    etq.portaImpressora = QStringLiteral("/nao/existe/LPT1");
    EXPECT_FALSE(imprimir(etq));
    EXPECT_TRUE(mensagens.empty());
    EXPECT_TRUE(motivos().isEmpty());
}

TEST_F(ImpressaoLayouts, WhatAFieldListLabelCannotPrintIsToldAndTakenBack) {
    struct Caso {
        const char* nome;
        int ativo;
        QString numeroCaixa;
        QString conteudo;
        QStringList mensagens; // in order
        std::vector<int> fontes;
        QStringList motivos; // in order
    };
    // The texts contain bare carriage returns and are compared whole, so spacing and line ends are
    // part of what is checked.
    const QString construcao = QStringLiteral(
        "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r7004 - Teste 7004!\r\r");
    const QString inativo =
        QStringLiteral("O Layout Informado(7004) encontra-se inativo! Por favor, verifique!");
    const QString semLinhas = QStringLiteral(
        "Etiqueta não impressa, faça a pesagem novamente.Layout (7004) ! Parametros: "
        "numero_caixa = 999\rTotal parametros: 1");
    // The column name in this case contains a quote and a comment mark. It is looked up as one
    // name, is not found, and comes back unchanged in the message.
    const QString semColuna =
        QStringLiteral("O campo PESO\" from dual; -- não é retornado pelo comando SQL do layout.");
    // An inactive layout tells the operator twice, in size 20 and then in size 9 with the general
    // prefix, while the other two cases give one message each. In all three the undo is called
    // twice, first with the specific reason, prefixed 02 or 03, and then with the general one,
    // prefixed 04.
    const std::vector<Caso> casos = {
        {"inactive",
         0,
         "00000900104",
         "NUMERO_CAIXA",
         {inativo, construcao + inativo},
         {20, 9},
         {"03-" + construcao + inativo, "04-Falha na impressão"}},
        {"no rows",
         1,
         "999",
         "NUMERO_CAIXA",
         {semLinhas},
         {20},
         {"02-" + semLinhas, "04-Falha na impressão"}},
        {"unknown column",
         1,
         "00000900104",
         "PESO\" from dual; --",
         {construcao + semColuna},
         {9},
         {"03-" + construcao + semColuna, "04-Falha na impressão"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The same layout id is used again for each case, so the previous one has to go first. The
        // field and record tables are emptied completely, and only the layout itself is picked by
        // its id.
        exec("delete from norva_ven.layout_exp_campo; delete from norva_ven.layout_exp_registro; "
             "delete from norva_ven.layout_exp where id_layout_exp = 7004");
        layoutCampos(7004,
                     "select numero_caixa from norva_pcp.lote_entrada where numero_caixa = "
                     ":numero_caixa",
                     {{0,
                       {"'C', null, null, 'CAIXA ', 0",
                        "'V', null, null, " + literal(caso.conteudo) + ", 0"}}},
                     caso.ativo);
        mensagens.clear();
        registros->motivos.clear();
        TEtiqueta etq = caixa(7004);
        etq.numeroCaixa = caso.numeroCaixa;
        EXPECT_FALSE(imprimir(etq));
        // Not even the constant that precedes the failing field may reach the port: a label goes
        // out whole or not at all.
        EXPECT_FALSE(QFile::exists(porta())) << recebido(porta()).constData();
        // An ASSERT, because the loop below indexes the expected texts and sizes by the position
        // of each message seen.
        ASSERT_EQ(mensagens.size(), size_t(caso.mensagens.size()));
        for (size_t i = 0; i < mensagens.size(); ++i) {
            EXPECT_EQ(mensagens[i].texto, caso.mensagens[int(i)]);
            EXPECT_EQ(mensagens[i].fonte, caso.fontes[i]);
            EXPECT_TRUE(mensagens[i].som);
        }
        EXPECT_EQ(motivos(), caso.motivos);
        EXPECT_TRUE(pastaVazia());
        EXPECT_EQ(scalar("select data_utilizacao is not null from norva_ven.layout_exp where "
                         "id_layout_exp = 7004"),
                  "t")
            << "the layout is stamped as used also when nothing was printed";
    }
}

TEST_F(ImpressaoLayouts, AFailedSendIsTakenBackWithTheChannelsMessage) {
    TEtiqueta etq = caixa(801);
    etq.portaImpressora = QStringLiteral("/nao/existe/LPT1");
    EXPECT_FALSE(imprimir(etq));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto,
              QStringLiteral("Problemas ao abrir a porta /nao/existe/LPT1 da impressora !"));
    // Only the general reason is recorded here: the label was built without error and failed at
    // the sending.
    EXPECT_EQ(motivos(), QStringList{QStringLiteral("04-Falha na impressão")});
    EXPECT_TRUE(pastaVazia());
}

// Whatever keeps a label in, the run reports it as not printed, and says why, so the
// station can reject the box with the reason on its row. A port that never takes the
// label must not hold the run past the limit.
TEST_F(ImpressaoLayouts, ALabelThatDidNotComeOutEndsTheRunWithItsReason) {
    // Replaces the printing step from SetUp with one that gives up after 300 ms. It must be in
    // place before a run is started with these services.
    servicos->impressao = std::make_shared<labels::ImpressaoLayouts>(
        std::make_shared<platform::print::FilaImpressao>(),
        labels::OpcoesImpressaoLayouts{pastaEtiquetas(), {}, std::chrono::milliseconds(300)});
    const QString fifo = pasta.filePath(QStringLiteral("fifo"));
    // Opening a FIFO for writing normally blocks until someone opens it for reading, and nobody
    // does here. It stands for a port that never takes the label.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Caso {
        const char* nome;
        double layout;
        QString numeroCaixa;
        QString porta;
        QString motivo;
    };
    // The causes lie at different stages: a query that returns no rows, a port that never opens,
    // and a device that opens but refuses the data, since writing to /dev/full fails with no space
    // left. Both kinds of layout go through the FIFO case.
    const std::vector<Caso> casos = {
        {"template, box without data", 800, QStringLiteral("99999999999"), porta(),
         QStringLiteral("Comando SQL do Layout Etiqueta (800) não retornou dados")},
        {"template, FIFO nobody reads", 800, QStringLiteral("00000900104"), fifo,
         QStringLiteral("a porta ") + fifo + QStringLiteral(" não respondeu no prazo")},
        {"template, full device", 800, QStringLiteral("00000900104"), QStringLiteral("/dev/full"),
         QStringLiteral("recusou os dados")},
        {"field list, FIFO nobody reads", 801, QStringLiteral("00000900104"), fifo,
         QStringLiteral("não respondeu no prazo")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TEtiqueta etq = caixa(caso.layout);
        etq.numeroCaixa = caso.numeroCaixa;
        etq.portaImpressora = caso.porta;
        const auto execucao = labels::TGeraEtiquetaTesteira::CriarEtq(etq, false, servicos, dono);
        // Serves the run's messages meanwhile, as the station's main thread does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return execucao->FprocessoTerminado(); }, 60000))
            << "the label run hung";
        EXPECT_FALSE(execucao->todasImpressas());
        // The reason is searched for as a part of the text, since some cases give only a fragment
        // of it.
        EXPECT_TRUE(execucao->motivoFalha().contains(caso.motivo))
            << execucao->motivoFalha().toStdString();
    }
    // The first case is the only one aimed at this port, and its query returned nothing to print.
    EXPECT_FALSE(QFile::exists(porta()));
}

TEST_F(ImpressaoLayouts, ASecondaryLayoutOfZeroPrintsTheMainOneOnly) {
    TEtiqueta etq = caixa(801);
    // A fraction below 1 counts as no secondary layout. The expected text is therefore a single
    // label, in which the stored weight 1234.5 appears as 1234,500.
    etq.idLayoutImpressaoSecundaria = 0.9;
    EXPECT_TRUE(imprimir(etq));
    // The demo plant's field-list box label.
    EXPECT_EQ(recebido(porta()),
              QByteArray("^XA^CI28^PW812^LL1218^FO40,40^A0N,45,45^FDCostela congelada^FS"
                         "^FO40,110^A0N,30,30^FDCaixa 00000900104   ^FS"
                         "^FO40,160^A0N,30,30^FDL\xc3\xadquido 1234,500 kg  Pe\xc3\xa7"
                         "as 7^FS^FO40,210^A0N,30,30^FDValidade 16/04/2026^FS"
                         "^FO40,270^BY3^BCN,120,Y,N,N^FD00000900104^FS^XZ\r\n"));
    EXPECT_TRUE(mensagens.empty());
    EXPECT_TRUE(motivos().isEmpty());
}

TEST_F(ImpressaoLayouts, AMissingLayoutAbandonsTheRun) {
    TEtiqueta etq = caixa(12345);
    // Two labels with the exempt number, so that the second would fail in the same way and add a
    // second message if the run went on.
    etq.qtdEtiquetas = 2;
    etq.numeroCaixa = QStringLiteral("ISENTO");
    EXPECT_FALSE(imprimir(etq));
    ASSERT_EQ(mensagens.size(), 1u) << "the second label of the request is not attempted";
    EXPECT_EQ(mensagens[0].texto,
              QStringLiteral("Verifique a existência do Layout Informado(12345)!"));
    EXPECT_EQ(mensagens[0].fonte, 20);
    EXPECT_TRUE(mensagens[0].som);
    // Unlike an inactive layout, a missing one records no undo, although the request is marked as
    // reprocessing.
    EXPECT_TRUE(motivos().isEmpty());
    EXPECT_FALSE(QFile::exists(porta()));
}

TEST_F(ImpressaoLayouts, TheTemplateRoadOffersDataAndAnInternalLabelsCompanyIsItsProduct) {
    // Each column shows the source of one parameter: the date offered to templates, the company,
    // and the internal label's bar code.
    const QString sql =
        QStringLiteral("select to_char(cast(:DATA as timestamp), 'DD/MM/YYYY HH24:MI') as \"DIA\", "
                       "cast(:EMPRESA as text) as \"EMP\", cast(:CODIGO_BARRA as text) as \"CB\"");
    // Stored as inactive on purpose and with novo_layout set to 1, which makes it a template: the
    // names between double angle brackets are replaced by the columns of the query.
    exec(QStringLiteral("insert into norva_ven.layout_exp (id_layout_exp, descricao, ativo, "
                        "novo_layout, sql, layout_etiqueta) values (7005, 'Modelo', 0, 1, %1, "
                        "'^XA^FD<<DIA>> <<EMP>> <<CB>>^XZ')")
             .arg(literal(sql)));
    // The field-list road is never offered :DATA, and its :EMPRESA is always the company.
    layoutCampos(7006,
                 "select coalesce(cast(:DATA as text), 'sem DATA') || ' ' || cast(:EMPRESA as "
                 "text) as \"D\"",
                 {{0, {"'V', null, null, 'D', 0"}}});
    struct Caso {
        const char* nome;
        double layout;
        bool interna;
        double linha;
        QByteArray impresso;
    };
    const std::vector<Caso> casos = {
        {"internal template", 7005, true, 4, "^XA^FD02/03/2026 06:30 100103 789^XZ\r\n"},
        {"internal field list", 7006, true, 4, "sem DATA 1\r\n"},
        {"box field list", 7006, false, 6, "sem DATA 2\r\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TEtiqueta etq = caixa(caso.layout);
        // Each case prints to a file of its own, named after it, which leaves porta() unused for
        // the check that follows the loop.
        etq.portaImpressora = pasta.filePath(QString::fromLatin1(caso.nome));
        etq.idLinhaProducao = caso.linha;
        etq.codigoBarrasEtiquetaInterna = QStringLiteral("789");
        EXPECT_TRUE(imprimir(etq, caso.interna));
        EXPECT_EQ(recebido(etq.portaImpressora), caso.impresso);
    }
    EXPECT_TRUE(mensagens.empty()) << "an inactive template layout still prints";

    // A box label is not offered the internal labels' parameters.
    TEtiqueta etq = caixa(7005);
    // The same template printed as a box label fails, because its query names :CODIGO_BARRA, which
    // is offered to internal labels only.
    EXPECT_FALSE(imprimir(etq));
    EXPECT_FALSE(QFile::exists(porta()));
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto,
              QStringLiteral("Parâmetro (CODIGO_BARRA) informado no SQL do Layout de Etiqueta "
                             "(7005) não previsto na Rotina de Impressão"));
    EXPECT_EQ(mensagens[0].fonte, 20);
    EXPECT_TRUE(motivos().isEmpty()) << "the template road takes nothing back";
}

TEST_F(ImpressaoLayouts, AFieldListLayoutIsOfferedTheLabelsValues) {
    const QString estacao = library::NomeEstacao();
    // The station name is stored in lower case, so finding this row, whose id 77 appears in the
    // output as MAQUINA, depends on a match that ignores case.
    exec(QStringLiteral("insert into norva_pcp.parametro_balanca (id_parametro_balanca, "
                        "codigo_empresa, estacao) values (77, 1, %1)")
             .arg(literal(estacao.toLower())));
    // A single column joins the parameters, so one comparison covers them all. Null values are
    // given a visible text, since in SQL one null would turn the whole joined text into null.
    layoutCampos(7007,
                 "select cast(:CODIGO_EMPRESA as text) || '|' || coalesce(:MAQUINA, '-') || '|' "
                 "|| to_char(:DATA_VALIDADE, 'DD/MM/YYYY HH24:MI') || '|' || "
                 "coalesce(cast(:CLIENTE as text), 'sem cliente') || '|' || :EMPRESA_CONECTADA "
                 "|| '|' || :banda as \"L\"",
                 {{0, {"'V', null, null, 'L', 0"}}});
    TEtiqueta etq = caixa(7007);
    etq.idLinhaProducao = 999; // a line without a row: the request's company
    etq.dataValidade = QDateTime(QDate(2026, 4, 16), QTime(18, 45));
    etq.banda = 2;
    EXPECT_TRUE(imprimir(etq));
    // The validity was given with 18:45 and prints with 00:00, so the parameter carries the date
    // without its time. The lower-case :banda is offered like the others and gives 2.
    EXPECT_EQ(recebido(porta()), QByteArray("1|77|16/04/2026 00:00|sem cliente|1|2\r\n"));
    EXPECT_TRUE(mensagens.empty()) << mensagens.front().texto.toStdString();
}

TEST_F(ImpressaoLayouts, TheSlaughterRegistrationIsMarkedPrintedOrAsASecondCopy) {
    // Rows 1 and 2 fit the request, and row 2 is already printed. The others each miss in one
    // respect: row 3 has another date, row 4 another badge and row 5 another company.
    exec("insert into norva_pec.registro_abate (id_registro_abate, cracha, data_abate, "
         "codigo_empresa, imprimiu) values (1, 'A123-01', '2026-03-01', 1, null), "
         "(2, 'A123-02', '2026-03-01', 1, 1), (3, 'A123-03', '2026-03-02', 1, null), "
         "(4, 'B999', '2026-03-01', 1, null), (5, 'A123', '2026-03-01', 2, null)");
    // Each row reads id, printed mark and second-copy mark, with a dash for null, so \"1:1:-\" is
    // row 1 printed once and never copied.
    auto estado = [this] {
        return scalar("select string_agg(id_registro_abate || ':' || coalesce(imprimiu::text, "
                      "'-') || ':' || coalesce(segunda_via::text, '-'), ' ' order by "
                      "id_registro_abate) from norva_pec.registro_abate");
    };
    TEtiqueta etq;
    etq.cracha = QStringLiteral("A123");
    etq.dataAbate = db::Variant(QDate(2026, 3, 1));
    etq.codigoEmpresa = db::Variant(1.0);
    // Called directly, without a label run, so the marks seen are the work of this function alone.
    labels::MarcarRegistroAbate(etq, testing_support::conexaoSuite());
    EXPECT_EQ(estado(), "1:1:- 2:1:- 3:-:- 4:-:- 5:-:-");

    etq.seta2ViaImpressa = true;
    labels::MarcarRegistroAbate(etq, testing_support::conexaoSuite());
    // The request now asks for a second copy. Rows 1 and 2 already have the printed mark, so they
    // gain the second-copy mark as well, along with the user who made it.
    EXPECT_EQ(estado(), "1:1:1 2:1:1 3:-:- 4:-:- 5:-:-");
    EXPECT_EQ(scalar("select string_agg(distinct usuario_segunda_via, ',') from "
                     "norva_pec.registro_abate"),
              testing_support::stationLogin());

    // A second copy of an animal never printed is marked printed.
    etq.dataAbate = db::Variant(QDate(2026, 3, 2));
    labels::MarcarRegistroAbate(etq, testing_support::conexaoSuite());
    // Row 3 had no printed mark, so the same request sets that one and leaves the second-copy mark
    // null.
    EXPECT_EQ(estado(), "1:1:1 2:1:1 3:1:- 4:-:- 5:-:-");
}

// The test run's print queue: a raw queue in front of the printer simulator.
class ImpressaoLayoutsNaFila : public ImpressaoLayouts {
protected:
    void SetUp() override {
        // Checked before the database is prepared: the skip returns from SetUp at once, and the
        // test body is not run.
        if (!impressora.disponivel())
            GTEST_SKIP() << "no print queue in this run (./run test starts one when run as root)";
        ImpressaoLayouts::SetUp();
        // Marked after the preparation and before the test prints, so jobs left in the queue by
        // earlier tests are not counted.
        impressora.marcarInicio();
    }
    // The jobs received since the test began that carry `marca`, waiting for `n`.
    QList<QByteArray> recebidos(const QByteArray& marca, int n) {
        return impressora.recebidos(marca, n, 20000);
    }

    testing_support::TrabalhosImpressora impressora;
};

TEST_F(ImpressaoLayoutsNaFila, EachRowOfAFieldListLabelStartsItsOwnLines) {
    // Two rows and two records make four lines, row by row: 1 and um, then 2 and dois. The order
    // by keeps that sequence fixed, and the word FILA7008 in each line is the mark by which the
    // job is found.
    layoutCampos(7008,
                 "select x as \"A\", y as \"B\" from (values (1, 'um'), (2, 'dois')) v(x, y) "
                 "order by x",
                 {{0, {"'C', null, null, 'FILA7008 L1:', 0", "'V', 'FM990', null, 'A', 0"}},
                  {0, {"'C', null, null, 'FILA7008 L2:', 0", "'V', null, null, 'B', 0"}}});
    TEtiqueta etq = caixa(7008);
    // With the spool on, the label arrives as a job of the queue, although the request still
    // carries the file path as its port.
    etq.usaSpoolImpressora = true;
    EXPECT_TRUE(imprimir(etq));
    const QList<QByteArray> jobs = recebidos("FILA7008", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], QByteArray("FILA7008 L1:1\r\nFILA7008 L2:um\r\n"
                                  "FILA7008 L1:2\r\nFILA7008 L2:dois\r\n"));
    EXPECT_TRUE(mensagens.empty());
    EXPECT_TRUE(pastaVazia());
}

TEST_F(ImpressaoLayoutsNaFila, ATemplateLabelForGenericIsARawJobOfTheQueue) {
    TEtiqueta etq = caixa(800);
    // Here the name generic stands in place of a port, and the label becomes a job of the queue,
    // found by its box number. The template's own line ends arrive as plain line feeds.
    etq.portaImpressora = QStringLiteral("generic");
    EXPECT_TRUE(imprimir(etq));
    const QList<QByteArray> jobs = recebidos("00000900104", 1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].startsWith("^XA\n^CI28\n"));
    EXPECT_TRUE(jobs[0].contains("^FDCostela congelada^FS"));
    EXPECT_TRUE(jobs[0].contains("^FDL\xc3\xadquido 1234,500 kg^FS"));
}

} // namespace
