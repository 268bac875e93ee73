/*
 * Runs labels through the label run against a test database and checks the outcome: the message
 * shown, its font size and sound, and whether a label was printed. The tests start from the
 * fixture's valid label, change a few fields or insert rows, and pass it to validar, which clears
 * the earlier results, runs the label and hands back its message. Rows inserted by a test stay in
 * place between its own runs, so the order of the calls matters where one run changes a row the
 * next one reads. The number format, the received balance and the box numbering are checked
 * without validar.
 */
#include "etiqueta_run_fixture.h"
#include "labels/validacao/formato_numero.h"
#include "labels/validacao/rastreio_origem.h"
#include "support/test_database.h"

#include <functional>

namespace {

using label_run_tests::EtiquetaRunTest;
using labels::TEtiqueta;

// Line breaks inside the expected messages are a lone carriage return, so a message built with a
// line feed would not compare equal.
const QString CR = QStringLiteral("\r");

class ValidacaoEtiqueta : public EtiquetaRunTest {
protected:
    // Runs one label and returns the one message it showed (none: empty text), checking
    // that a label with a message was not printed and one without was.
    label_run_tests::Mensagem validar(const TEtiqueta& etiqueta) {
        // Clearing first lets a test call this many times: the counts below then cover this label
        // alone and not the ones before it.
        limparResultados();
        executar(etiqueta);
        const auto vistas = mensagensVistas();
        // A non-fatal check: with two messages the test fails but goes on, and the first message
        // is returned for the caller's own comparison.
        EXPECT_LE(vistas.size(), 1u);
        // Expects one printed copy when there was no message, so the label passed in must ask for
        // a single copy.
        EXPECT_EQ(impressas().size(), vistas.empty() ? 1u : 0u);
        return vistas.empty() ? label_run_tests::Mensagem{} : vistas.front();
    }
    // A traced reception (item 9500 of product 9200) with two boxes drawn from it: 9501 of
    // 10 kg from the reception's item 1, 9502 of 8 kg on order 9100.
    void origemRastreada() {
        // The balance this leaves is 10 - 8 = 2 kg: 9501 has a reception item and no order, so it
        // counts as received, while 9502 has an order and no reception item, so it counts as
        // produced.
        exec(QStringLiteral(
            "insert into norva_ven.recepcao_produto (id_recepcao_produto, data_recepcao) "
            "  values (9600, '2026-03-01 08:00');"
            "insert into norva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
            "  id_recepcao_produto, sequencial_produto) values (9500, 9600, 9200);"
            "insert into norva_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, "
            "  id_item_recepcao_produto, id_tabela_pcp) values "
            "  (9501, 10, 9500, 1, null), (9502, 8, 9500, null, 9100);"));
    }
};

// The expected texts use a decimal comma and no thousands separator. 2.0005 has no exact binary
// form, yet must round up to 2,001 as its decimal digits say, and -0.001 at two places must give
// 0,00 without a minus sign.
TEST(FormatoNumeroEtiqueta, FixedDecimalsRoundAsTheNumberReads) {
    struct Caso {
        double valor;
        int casas;
        const char* esperado;
    };
    const Caso casos[] = {
        {1, 3, "1,000"},
        {30, 3, "30,000"},
        {2.0005, 3, "2,001"},
        {0.0004, 3, "0,000"},
        {123456.789, 2, "123456,79"},
        {-1.5, 2, "-1,50"},
        {-0.001, 2, "0,00"},
        {0, 2, "0,00"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(labels::formatarDecimais(caso.valor, caso.casas),
                  QString::fromUtf8(caso.esperado))
            << caso.valor;
}

// Each check with its message and font size, in the order they run; every case changes one
// thing of a label that passes them all.
TEST_F(ValidacaoEtiqueta, EachCheckShowsItsMessageAndStopsTheLabel) {
    // Only the last case points at this reception; it is inserted once, before the loop, because a
    // second insert of the same rows is not wanted.
    origemRastreada();
    struct Caso {
        const char* nome;
        // Changes a fresh valid label in place, so a case names only the fields that make it fail.
        std::function<void(TEtiqueta&)> ajuste;
        QString mensagem;
        int fonte;
    };
    const QString s = QString();
    const Caso casos[] = {
        {"traceable pieces without a row",
         [](TEtiqueta& e) {
             // The other product code finds no row, which is why the expected text has empty
             // parentheses where the remaining quantity would stand.
             e.validaPcPrdRastreabilidade = true;
             e.codigoProduto = QStringLiteral("OUTRO");
         },
         QStringLiteral("Rastreabilidade Ativada para esta OP!") + CR + CR +
             QStringLiteral("Quantidade de Peças informada (12) ultrapassou a quantidade restante "
                            "possível() em Relação a Matéria Prima que Entrou na Produção!"),
         18},
        {"factory code of a T line",
         [](TEtiqueta& e) {
             e.origemProcessoLinha = QStringLiteral("T");
             e.imprimeCodigoFabricaCodBar = true;
         },
         QStringLiteral("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de "
                        "Produção! Linha código => 9001"),
         20},
        {"no order", [](TEtiqueta& e) { e.idTabelaPcp = 1234.0; },
         QStringLiteral("Ordem de Produção não informada!") + CR +
             QStringLiteral("É necessário Informar!"),
         24},
        {"null order", [](TEtiqueta& e) { e.idTabelaPcp = db::Variant(); },
         QStringLiteral("Ordem de Produção não informada!") + CR +
             QStringLiteral("É necessário Informar!"),
         24},
        {"no lot", [](TEtiqueta& e) { e.numeroLote = 78; }, QStringLiteral("Informe o Lote!"), 35},
        {"blank product", [](TEtiqueta& e) { e.codigoProduto = QStringLiteral("  "); },
         QStringLiteral("Informe o Produto!"), 35},
        {"no pieces", [](TEtiqueta& e) { e.qtdPC = 0; },
         QStringLiteral("Informe a Quantidade de Peças!"), 35},
        {"negative tare", [](TEtiqueta& e) { e.tara = -0.001; },
         QStringLiteral("Tara inválida, não pode ser negativa!"), 30},
        {"zero weight", [](TEtiqueta& e) { e.pesoLiquido = 0; },
         QStringLiteral("Peso inválido!") + CR + QStringLiteral("Peso 0(zerado)!"), 30},
        {"below the minimum pieces", [](TEtiqueta& e) { e.qtdPC = 9; },
         QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!") + CR +
             QStringLiteral("( Mínimo: 10 )"),
         20},
        {"above the maximum pieces", [](TEtiqueta& e) { e.qtdPC = 15; },
         QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( "
                        "Máximo: 14 )"),
         20},
        {"item paused", [](TEtiqueta& e) { e.idItemTabelaPcp = 9102.0; },
         QStringLiteral("Item em Pausa!"), 35},
        {"item concluded", [](TEtiqueta& e) { e.idItemTabelaPcp = 9103.0; },
         QStringLiteral("Item já concluído!"), 35},
        {"manual production", [](TEtiqueta& e) { e.idItemTabelaPcp = 9104.0; },
         QStringLiteral("Operação não permitida! Já existe lançamento de produção manual para "
                        "este produto P9200 e OP 9100 !"),
         18},
        {"language", [](TEtiqueta& e) { e.idIdioma = 2.0; },
         QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20},
        {"weight above the range", [](TEtiqueta& e) { e.pesoLiquido = 30.0005; },
         QStringLiteral("Peso inválido!") + CR +
             QStringLiteral("Deve estar entre 1,000 Kg e 30,000 Kg"),
         23},
        {"weight below the range", [](TEtiqueta& e) { e.pesoLiquido = 0.999; },
         QStringLiteral("Peso inválido!") + CR +
             QStringLiteral("Deve estar entre 1,000 Kg e 30,000 Kg"),
         23},
        {"production date past the future stock days",
         [](TEtiqueta& e) { e.dataProducao = e.dataProducao.addDays(3); },
         QStringLiteral("Data de Produção(13/03/2026) inválida!!") + CR +
             QStringLiteral("A maior data possível setada nos parâmetros de Materiais (parâmetro "
                            "\"Dias Futuro Estoque\") é 12/03/2026.") +
             CR +
             QStringLiteral("Altere o parâmetro ou modifique a data de produção na Ordem de "
                            "Produção."),
         20},
        {"unset expiry", [](TEtiqueta& e) { e.dataValidade = QDateTime(); },
         QStringLiteral("Data de Validade(30/12/1899) inválida!!"), 20},
        {"order not started", [](TEtiqueta& e) { e.idTabelaPcp = 9110.0; },
         QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25},
        {"no yield parameter",
         [](TEtiqueta& e) {
             e.sequencialProduto = 9201;
             // The language check comes before the yield check, so it is switched off here to keep
             // it from answering first for product 9201.
             e.validaIdiomaProduto = false;
             // The trailing space is deliberate: the message must show the code trimmed, as P9201
             // followed by a single space.
             e.codigoProduto = QStringLiteral("P9201 ");
         },
         QStringLiteral("Rendimento ativado!!!") + CR +
             QStringLiteral("Produto P9201 não possui \"parâmetro de rendimento\" cadastrado.") +
             CR + QStringLiteral("Processo abortado!"),
         25},
        {"received balance",
         [](TEtiqueta& e) {
             e.idRastreioOrigem = 9500.0;
             // More than the 2 kg left (10 received - 8 produced), yet inside the 1 to 30 kg
             // range, so the weight check lets it through to the balance check.
             e.pesoLiquido = 2.5;
         },
         QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 10,00 "
                        "Kg, Quantidade Produzida 8,00 Kg. Ordem de Recebimento 9600 de "
                        "01/03/2026 ID. Rastreio: 9500"),
         18},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new label for every case keeps one case's change from leaking into the next.
        TEtiqueta etiqueta = etiquetaValida();
        caso.ajuste(etiqueta);
        const auto vista = validar(etiqueta);
        EXPECT_EQ(vista.texto, caso.mensagem);
        EXPECT_EQ(vista.fonte, caso.fonte);
        EXPECT_TRUE(vista.som);
    }
}

// The passing side of the limits that the previous test crosses: 30 kg passes where 30.0005 is
// refused, and production two days ahead (12/03) passes where three days (13/03) is refused.
TEST_F(ValidacaoEtiqueta, BoundaryValuesPass) {
    struct Caso {
        const char* nome;
        // The fixture's clock comes in as an argument, so the lambdas need no capture.
        std::function<void(TEtiqueta&, const QDateTime&)> ajuste;
    };
    const Caso casos[] = {
        {"the label as it is", [](TEtiqueta&, const QDateTime&) {}},
        {"expiry equal to now",
         [](TEtiqueta& e, const QDateTime& agora) { e.dataValidade = agora; }},
        {"tare of exactly 0", [](TEtiqueta& e, const QDateTime&) { e.tara = 0; }},
        {"weight at the maximum", [](TEtiqueta& e, const QDateTime&) { e.pesoLiquido = 30; }},
        {"weight at the minimum", [](TEtiqueta& e, const QDateTime&) { e.pesoLiquido = 1; }},
        {"pieces at both limits",
         [](TEtiqueta& e, const QDateTime&) { e.qtdPcMinima = e.qtdPcMaxima = e.qtdPC; }},
        {"production on the last day the stock days allow",
         [](TEtiqueta& e, const QDateTime&) { e.dataProducao = e.dataProducao.addDays(2); }},
        {"received balance enough",
         [](TEtiqueta& e, const QDateTime&) {
             e.idRastreioOrigem = 9500.0;
             // Exactly the balance, 10 - 8 = 2 kg, is still accepted; 2.5 kg is refused in the
             // previous test.
             e.pesoLiquido = 2;
         }},
        {"re-processing screen (RE) skips the order-started check",
         [](TEtiqueta& e, const QDateTime&) {
             e.operacaoProcessoTela = QStringLiteral("RE");
             // The same order that is refused as not started on the valid label's own screen.
             e.idTabelaPcp = 9110.0;
         }},
    };
    origemRastreada();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TEtiqueta etiqueta = etiquetaValida();
        caso.ajuste(etiqueta, agora);
        EXPECT_EQ(validar(etiqueta).texto, QString());
    }

    SCOPED_TRACE("expiry one second before now");
    TEtiqueta vencida = etiquetaValida();
    // Together with the case of expiry equal to now, this pins the limit to the second: now
    // passes, one second earlier does not.
    vencida.dataValidade = agora.addSecs(-1);
    EXPECT_EQ(validar(vencida).texto, QStringLiteral("Data de Validade(10/03/2026) inválida!!"));
}

TEST_F(ValidacaoEtiqueta, ProcessTypeAndScreenDecideWhichGroupsRun) {
    // RP skips the order, lot and product checks but still checks the expiry.
    TEtiqueta rp = etiquetaValida();
    rp.operacaoProcessoTela = QStringLiteral("RP");
    // This value and the three below would stop the unchanged valid label: null order, no lot, no
    // pieces and the paused item 9102. An empty message therefore shows that those checks did not
    // run.
    rp.idTabelaPcp = db::Variant();
    rp.numeroLote = 0;
    rp.qtdPC = 0;
    rp.idItemTabelaPcp = 9102.0;
    // Must be off for this step. With it on, the null order is answered with the not-started
    // message, as the third run below shows.
    rp.utilizaRendimento = false;
    EXPECT_EQ(validar(rp).texto, QString());
    // The same label is carried on from step to step, so each run differs from the one before only
    // by the lines between them.
    rp.dataValidade = agora.addSecs(-1);
    EXPECT_EQ(validar(rp).texto, QStringLiteral("Data de Validade(10/03/2026) inválida!!"));

    // RP still runs the order-started (17) and yield (18) checks.
    rp.dataValidade = agora.addDays(1);
    // With the expiry valid again, this flag is what separates a pass from the not-started
    // message: on the RP screen it switches on the order-started check as well as the yield check.
    rp.utilizaRendimento = true;
    EXPECT_EQ(validar(rp).texto,
              QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"));
    // A started order gets the label past that check, so product 9201, which has no yield
    // parameter, reaches the next one.
    rp.idTabelaPcp = 9100.0;
    rp.sequencialProduto = 9201;
    EXPECT_TRUE(validar(rp).texto.startsWith(QStringLiteral("Rendimento ativado!!!")));

    // A T line without the factory-code check runs no order, lot or product check at all.
    TEtiqueta t = etiquetaValida();
    t.origemProcessoLinha = QStringLiteral("T");
    // From here to the language, the values are ones the order, lot and product checks would
    // refuse. The dates stay valid, so this case says nothing about the date checks.
    t.idTabelaPcp = db::Variant();
    t.numeroLote = 0;
    t.codigoProduto.clear();
    t.qtdPC = 0;
    t.pesoLiquido = 0;
    t.idIdioma = 99.0;
    EXPECT_EQ(validar(t).texto, QString());
}

TEST_F(ValidacaoEtiqueta, GenericOrderItemIsConcludedByTheBoxThatTakesItPastItsTolerance) {
    // The two boxes already weigh 60 + 44 = 104 against a limit of 100 + 5 = 105. With a quantity
    // of 100, the tolerance gives the same limit read as an amount or as a percentage.
    exec(QStringLiteral(
        "insert into norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
        "  sequencial_produto, situacao, quantidade_produzir, tolerancia) "
        "  values (9120, 9100, 9200, 'A', 100, 5);"
        "insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, peso, "
        "  id_tabela_pcp, id_item_tabela_pcp) values "
        "  (9121, 9200, 60, 9100, 9120), (9122, 9200, 44, 9100, 9120);"));
    TEtiqueta e = etiquetaValida();
    e.OrdemProducaoGenerica = true;
    e.idItemTabelaPcp = 9120.0;
    e.pesoLiquido = 1;
    // 104 + 1 is within 105: the item stays open.
    EXPECT_EQ(validar(e).texto, QString());
    // The situation is read back from the database because an empty message alone cannot tell an
    // open item from one just concluded.
    EXPECT_EQ(
        scalar(QStringLiteral(
            "select situacao from norva_pcp.item_tabela_pcp where id_item_tabela_pcp = 9120")),
        QStringLiteral("A"));
    // 104 + 2 is past it: the item is concluded and the label is still valid.
    e.pesoLiquido = 2;
    // This run changes the item's row from A to C, and the refusal at the end depends on it, so
    // the runs cannot be reordered.
    EXPECT_EQ(validar(e).texto, QString());
    EXPECT_EQ(
        scalar(QStringLiteral(
            "select situacao from norva_pcp.item_tabela_pcp where id_item_tabela_pcp = 9120")),
        QStringLiteral("C"));
    // The next box of that item is refused.
    EXPECT_EQ(validar(e).texto, QStringLiteral("Item já concluído!"));
}

TEST_F(ValidacaoEtiqueta, ReceivedItemBalanceCountsOnlyItsOwnBoxes) {
    // Boxes 9503 to 9505 must stay out of the balance of 9500: 9503 has neither a reception item
    // nor an order, 9504 has an order but also a return item, and 9505 belongs to 9510. Counting
    // 9504, for example, would make 9 kg produced and leave 1 instead of 2.
    exec(QStringLiteral(
        "insert into norva_ven.recepcao_produto (id_recepcao_produto, data_recepcao) "
        "  values (9600, '2026-03-01 08:00');"
        "insert into norva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
        "  id_recepcao_produto, sequencial_produto, ignorar_recepcao) values "
        "  (9500, 9600, 9200, null), (9510, 9600, 9200, 1);"
        "insert into norva_pcp.lote_entrada (id_lote_entrada, peso, id_rastreio_origem, "
        "  id_item_recepcao_produto, id_tabela_pcp, id_item_lote_devolucao) values "
        "  (9501, 10, 9500, 1, null, null), (9502, 8, 9500, null, 9100, null), "
        "  (9503, 1, 9500, null, null, null), (9504, 1, 9500, null, 9100, 3), "
        "  (9505, 4, 9510, 1, null, null);"));
    labels::TRastreioOrigem r;
    labels::CarregarRastreioOrigem(testing_support::conexaoSuite(), r, 9500);
    EXPECT_EQ(r.idOrdemRecebimento, 9600);
    EXPECT_EQ(r.idRastreioOrigem, 9500);
    EXPECT_EQ(r.dataRecebimento, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    EXPECT_EQ(r.pesoRecepcionado, 10);
    EXPECT_EQ(r.pesoProduzido, 8);
    EXPECT_EQ(r.saldoProduzir, 2);
    EXPECT_EQ(r.unidadeMedida, QStringLiteral("KG"));

    // The record still holds the values of 9500, so the zeros show that the load resets it. Item
    // 9510 is marked to be ignored and yields no balance although box 9505 brought it 4 kg.
    labels::CarregarRastreioOrigem(testing_support::conexaoSuite(), r, 9510);
    EXPECT_EQ(r.idRastreioOrigem, 0);
    EXPECT_EQ(r.saldoProduzir, 0);
}

TEST_F(ValidacaoEtiqueta, RunNumbersItsBoxesWithTheCyclesRule) {
    // In PostgreSQL the next value after this call is 1234, which makes the expected numbers
    // independent of earlier use of the sequence.
    exec(QStringLiteral("select setval('norva_pcp.sq_numero_caixa', 1233)"));
    TEtiqueta e = etiquetaValida();
    e.validaTesteira = false;
    e.numeroCaixa.clear();
    e.qtdEtiquetas = 2;
    // A stale code that the run must replace with the line's own: the first printed label is
    // expected to carry 7.
    e.codigoFabricaCodBar = QStringLiteral("antigo");
    // Run directly and not through validar, which clears the results and expects one copy; here
    // the printed labels pile up over four runs.
    executar(e);
    // A company without number settings: eight digits and no factory code.
    e.idLinhaProducao = 9002;
    e.qtdEtiquetas = 1;
    executar(e);
    // A number given by the requester is kept for the first label only.
    e.idLinhaProducao = 9001;
    // The second copy takes 1237 from the sequence, right after 1236, so the given number used up
    // no sequence value.
    e.numeroCaixa = QStringLiteral("123");
    e.qtdEtiquetas = 2;
    executar(e);
    // ISENTO is never renumbered.
    e.numeroCaixa = QStringLiteral("isento");
    executar(e);

    const auto vistas = impressas();
    // Fatal on purpose: the loop and the indexed checks below rely on seven entries, from runs of
    // 2 + 1 + 2 + 2 copies.
    ASSERT_EQ(vistas.size(), 7u);
    const char* esperados[] = {"00001234007", "00001235007", "00001236", "123",
                               "00001237007", "isento",      "isento"};
    for (size_t i = 0; i < vistas.size(); ++i)
        EXPECT_EQ(vistas[i].numeroCaixa, QString::fromUtf8(esperados[i])) << i;
    EXPECT_EQ(vistas[0].codigoFabricaCodBar, QStringLiteral("7"));
    EXPECT_EQ(vistas[2].codigoFabricaCodBar, QStringLiteral("3"));
    EXPECT_TRUE(mensagensVistas().empty());
}

} // namespace
