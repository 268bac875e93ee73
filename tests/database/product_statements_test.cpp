/*
 * Runs three product and label queries on hand-made rows and compares the results with figures
 * worked out on paper. Each of the two fixtures inserts its own rows after the base setup, and its
 * helper binds the parameters and opens the query; a test that expects another outcome binds them
 * itself. The ids in the inserts tie the rows together, so a changed id or amount shifts the
 * expected numbers of the tests sharing that fixture.
 */
#include "statement_test.h"

namespace {

using database_tests::StatementTest;

// The two products differ in shelf life and in the date it counts from, and the three order items
// differ in what they leave null. Those nulls are deliberate: they make a query fall back to the
// product or the packaging.
class ProductStatements : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        exec("insert into norva_ven.linha values (1, 'Bovinos', 'E')");
        exec("insert into norva_ven.layout_exp (id_layout_exp, id_idioma, ativo) values (800, 14, "
             "1)");
        exec("insert into norva_mat.material (codigo_material, id_layout_exp) values (100, 800)");
        // The 1.0 is the box weight that Q_Tara uses when the order has no tare of its own; the
        // last two values switch on a plastic wrap of 0.02 for each piece.
        exec("insert into norva_ven.embalagem values (1, 'saco por peça', 1.0, 1, 0.02)");
        // Both products weigh 20 gross, the figure the weight limits are worked from. The last
        // column picks the base date of the validity: 'E' the label date, 'A' the slaughter date.
        exec(R"(insert into norva_ven.produto
                  (sequencial_produto, codigo_produto, sequencial_linha, codigo_material, id_embalagem,
                   peso_bruto, peso_liquido, dias_validade, calcula_validade_sobre)
                values (1, '501', 1, 100, 1, 20, 19, 30, 'E'),
                       (2, '502', 1, 100, 1, 20, 19, 90, 'A'))");
        exec("insert into norva_pcp.tabela_pcp (id_tabela_pcp, situacao, origem, prioridade) "
             "values (600, 'A', 'E', 1)");
        // Item 6001 sets its own 45 days and an order tare of 0, 6002 leaves the days to its
        // product and has a slaughter date, and 6003 has an order tare of 1.5.
        exec(R"(insert into norva_pcp.item_tabela_pcp
                  (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, qtd_minima_pecas, qtd_maxima_pecas,
                   dias_validade, data_etiqueta, data_abate, quantidade_produzir, tolerancia,
                   percentual_variacao_embalagem, tara_ordem_producao, tara_embalagem)
                values (6001, 600, 1, 8, 12, 45, '2026-03-10', null, 100, 5, 10, 0, null),
                       (6002, 600, 2, null, null, null, '2026-03-10', '2026-03-01', 10, null, 10, null, null),
                       (6003, 600, 1, 8, 12, null, null, null, 10, null, 10, 1.5, null))");
    }

    // Order 600 is fixed here because it is the fixture's one order; tests vary the rest. The
    // caller owns the returned query, which is already open.
    std::unique_ptr<db::Query> details(double item, const QString& product, const QString& origin) {
        auto q = statement("Q_DetalhesProduto");
        q->paramByName("ordem_producao").setAsFloat(600);
        q->paramByName("id_item_tabela_pcp").setAsFloat(item);
        q->paramByName("codigo_produto").setAsString(product);
        q->paramByName("origem").setAsString(origin);
        q->open();
        return q;
    }
};

TEST_F(ProductStatements, DetailsCarryTheItemsLimitsAndValidityFromTheLabelDate) {
    auto q = details(6001, "501", "E");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("id_item_tabela_pcp").asInteger(), 6001);
    EXPECT_EQ(q->fieldByName("qtd_minima_pecas").asInteger(), 8);
    EXPECT_EQ(q->fieldByName("qtd_maxima_pecas").asInteger(), 12);
    // The fixture gives no weight limits, so the query itself must supply a zero. Checking for
    // null first keeps an absent value from passing as that zero.
    EXPECT_FALSE(q->fieldByName("limite_minimo_peso").isNull());
    EXPECT_EQ(q->fieldByName("limite_minimo_peso").asFloat(), 0.0);
    EXPECT_EQ(q->fieldByName("limite_maximo_peso").asFloat(), 0.0);
    // The item's 45 days win over the product's 30, and 10 March plus 45 days is 24 April.
    EXPECT_EQ(q->fieldByName("dias_validade").asFloat(), 45.0);
    EXPECT_EQ(q->fieldByName("data_validade").asDateTime(),
              QDateTime(QDate(2026, 4, 24), QTime(0, 0)));
    // Planned 100 with a tolerance of 5 gives 105, whether the 5 is read as percent or as units.
    EXPECT_EQ(q->fieldByName("quantidade_produzir").asFloat(), 105.0);
    EXPECT_EQ(q->fieldByName("limite_peso").asFloat(), 18.0); // gross weight less 10 %
    EXPECT_EQ(q->fieldByName("tipo_unidade_medida").asString(), "U");
    EXPECT_EQ(q->fieldByName("id_idioma").asFloat(), 14.0); // the layout's, the item has none
    EXPECT_EQ(q->fieldByName("ativo").asFloat(), 1.0);
}

TEST_F(ProductStatements, ValidityCountsFromTheSlaughterDateWhenTheProductSaysSo) {
    auto q = details(6002, "502", "E");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("dias_validade").asFloat(), 90.0); // the product's
    // 1 March plus 90 days is 30 May; counted from the label date of 10 March it would be 8 June.
    EXPECT_EQ(q->fieldByName("data_validade").asDateTime(),
              QDateTime(QDate(2026, 5, 30), QTime(0, 0)));
}

TEST_F(ProductStatements, DetailsNeedTheStationsOriginAndKeepTheProductWithoutAMatchingItem) {
    // The order and the product line both have origin 'E', so asking for 'M' leaves no row, not
    // even the product alone.
    EXPECT_EQ(details(6001, "501", "M")->recordCount(), 0);

    // The item belongs to another product: the product comes alone, origin from its line.
    auto q = details(6001, "502", "E");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_TRUE(q->fieldByName("id_item_tabela_pcp").isNull());
    EXPECT_EQ(q->fieldByName("limite_peso").asFloat(), 6.0); // gross weight less 70 %
}

TEST_F(ProductStatements, TareOfTheBoxFollowsTheOrdersTareAndThePiecesPlastic) {
    struct Case {
        double item;
        double pesoEmbalagem, taraEmbalagem, taraEmbalagemPrg, taraTotal;
    };
    // Ten pieces at 0.02 make 0.2 of plastic, and with the box's 1.0 the total is 1.2. The order
    // tare of item 6003 replaces the box weight in PESO_EMBALAGEM but leaves TARA_TOTAL at 1.2.
    // Item 9999 does not exist and must give the same figures as an order tare of 0.
    for (const Case& c : {Case{6001, 1.0, 0.2, 0.0, 1.2}, Case{6003, 1.5, 0.2, 1.5, 1.2},
                          Case{9999, 1.0, 0.2, 0.0, 1.2}}) {
        SCOPED_TRACE(c.item);
        auto q = statement("Q_Tara");
        q->paramByName("p_qtd_pc").setValue(db::Variant(10.0));
        q->paramByName("id_item_tabela_pcp").setValue(db::Variant(c.item));
        q->paramByName("codigo_produto").setValue(db::Variant(QStringLiteral("501")));
        q->open();
        ASSERT_EQ(q->recordCount(), 1);
        EXPECT_EQ(q->fieldByName("utiliza_embalagem_plastica").asFloat(), 1.0);
        EXPECT_EQ(q->fieldByName("peso_embalagem_plastica").asFloat(), 0.02);
        EXPECT_DOUBLE_EQ(q->fieldByName("PESO_EMBALAGEM").asFloat(), c.pesoEmbalagem);
        EXPECT_DOUBLE_EQ(q->fieldByName("tara_embalagem").asFloat(), c.taraEmbalagem);
        EXPECT_DOUBLE_EQ(q->fieldByName("tara_embalagem_prg").asFloat(), c.taraEmbalagemPrg);
        EXPECT_DOUBLE_EQ(q->fieldByName("TARA_TOTAL").asFloat(), c.taraTotal);
    }
}

// Remaining pieces of an order item, worked by hand. Products: P 501 and Q 502 in group
// 10, R1 503 and R2 504 in group 20, S 505 in group 30, X 506 and Y 507 raw material.
// P's composition lists group 20; S is listed under P's group 10.
class RemainingPieces : public StatementTest {
protected:
    void SetUp() override {
        StatementTest::SetUp();
        exec(R"(insert into norva_ven.produto (sequencial_produto, codigo_produto, id_grupo)
                values (1, '501', 10), (2, '502', 10), (3, '503', 20), (4, '504', 20), (5, '505', 30),
                       (6, '506', 40), (7, '507', 40))");
        exec("insert into norva_pcp.familia_composicao_produto values (1, 20), (5, 10)");
        // Only 506 is listed as raw material of group 10; 507 stays out so that the deboning test
        // can weigh both kinds.
        exec("insert into norva_pcp.grupo_materia_prima values (6, 10)");
        exec("insert into norva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, "
             "tipo_processo) "
             "values (8, 1, 'Abate', 'M'), (9, 1, 'Desossa', 'D')");
        exec("insert into norva_pec.destino_abate (id_destino_abate, modelo_rastreabilidade, "
             "mercado_interno, tipo_destino) "
             "values (1, 'N', 0, 'E'), (2, 'S', 1, 'D')");
        exec("insert into norva_ven.ordem_venda values (900, 1)");
    }

    double remaining(double item, const QString& product) {
        auto q = statement("Q_ValidarEtiqueta");
        q->paramByName("ID_ITEM_TABELA_PCP").setAsFloat(item);
        q->paramByName("CODIGO_PRODUTO").setAsString(product);
        q->open();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(q->recordCount(), 1);
        return q->fieldByName("QUANTIDADE_PC_RESTANTE").asFloat();
    }
};

TEST_F(RemainingPieces, SlaughterHeadsTimesTheFactorLessThePiecesAlreadyBoxed) {
    // Order 700 on the slaughter line, programmed for the day of purchase order 1.
    exec("insert into norva_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, "
         "codigo_empresa) "
         "values (700, 8, '2026-03-10', 1), (701, 8, '2026-03-10', 1)");
    // The factors differ on purpose: pieces of 502, counted at 4 a head, must be converted to the
    // factor 2 of item 7001. Sale order 900 leads to the destination with model 'N'.
    exec("insert into norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
         "sequencial_produto, "
         "fator_rastreabilidade_desossa, id_ordem_venda) values (7001, 700, 1, 2, 900), (7002, "
         "700, 2, 4, null)");
    exec("insert into norva_pec.ordem_compra_gado values (1, 1, '2026-03-10'), (2, 1, "
         "'2026-03-11')");
    exec("insert into norva_pec.lote_abate values (1, 1), (2, 2)");
    // Carcass 12 goes to lot 2, whose purchase order is dated a day later, so its 'EX' result must
    // not add a head.
    exec("insert into norva_pec.carcaca_pesagem select g, case when g = 12 then 2 else 1 end from "
         "generate_series(1, 12) g");
    // Destination model 'N' counts EX and NR: 8 + 2 heads; the DE carcass and the other day's do
    // not count.
    exec(
        R"(insert into norva_pec.registro_abate (id_registro_abate, id_lote_abate, id_carcaca_pesagem, resultado_classificacao)
            select g, case when g = 12 then 2 else 1 end, g,
                   case when g <= 8 then 'EX' when g <= 10 then 'NR' when g = 11 then 'DE' else 'EX' end
              from generate_series(1, 12) g)");
    exec(
        R"(insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp, id_item_tabela_pcp, quantidade)
            values (1, 1, 700, 7001, 3), (2, 1, 700, 7001, 2),   -- the product itself: 5
                   (3, 1, 701, null, 50),                        -- another order
                   (4, 2, 700, 7002, 8),                         -- group: 8 / 4 x 2 = 4
                   (5, 3, 700, null, 1), (6, 3, 700, null, 2),   -- composition group 20: largest product 3
                   (7, 4, 700, null, 1),
                   (8, 5, 700, null, 1)                          -- listed under the group: 1
            )");
    // 10 heads x 2 - (5 + 4 + 3 + 1)
    EXPECT_DOUBLE_EQ(remaining(7001, "501"), 7.0);
}

TEST_F(RemainingPieces, DeboningWeighingsInAndOutOfTheGroupsRawMaterialBothCount) {
    exec("insert into norva_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao) values (710, 9)");
    exec("insert into norva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
         "sequencial_produto, "
         "fator_rastreabilidade_desossa) values (7101, 710, 1, 1.5)");
    exec("insert into norva_pcp.ordem_producao values (1, 710)");
    // Weighings 1 to 3 are of 506 and 4 to 5 of 507, all under the production order that points to
    // order 710.
    exec("insert into norva_pec.pesagem_desossa select g, 1, case when g <= 3 then 6 else 7 end "
         "from generate_series(1, 5) g");
    exec("insert into norva_pcp.lote_entrada (id_lote_entrada, sequencial_produto, id_tabela_pcp, "
         "quantidade) "
         "values (1, 1, 710, 2)");
    // (3 + 2) heads x 1.5 - 2
    EXPECT_DOUBLE_EQ(remaining(7101, "501"), 5.5);

    // Item 7101 is for product 501, so 502 must give no row. The helper cannot be used here, since
    // it expects exactly one.
    auto q = statement("Q_ValidarEtiqueta");
    q->paramByName("ID_ITEM_TABELA_PCP").setAsFloat(7101);
    q->paramByName("CODIGO_PRODUTO").setAsString("502");
    q->open();
    EXPECT_TRUE(q->eof());
}

} // namespace
