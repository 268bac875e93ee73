/*
 * Runs whole label jobs and checks what they leave in the database: the box row, its production
 * log, slaughter lots, shelf position and the reprocessing of an older box. A test starts from a
 * valid label that books its box, changes the fields it cares about, calls executar and then
 * compares printed labels, messages and table contents. Several tests make one step fail, since a
 * box that was booked must then be taken out again together with its links, and the reason
 * recorded. The number at the start of a recorded reason tells which step failed.
 */
#include "etiqueta_run_fixture.h"

namespace {

using label_run_tests::EtiquetaRunTest;
using labels::TEtiqueta;

class RegistrosCaixa : public EtiquetaRunTest {
protected:
    // A valid label that books its box.
    TEtiqueta etiquetaComCaixa() const {
        TEtiqueta e = etiquetaValida();
        e.geraLoteEntrada = true;
        return e;
    }

    // The first argument is pasted into the select list, so it may be a whole expression and not
    // just a column. Both values go through one arg call, which keeps a percent sign in the first
    // from being taken as a place for the second.
    QString caixa(const QString& coluna, const QString& numeroCaixa) const {
        return scalar(
            QStringLiteral("select %1 from norva_pcp.lote_entrada where numero_caixa = '%2'")
                .arg(coluna, numeroCaixa));
    }

    // Takes a table name, optionally followed by a where clause. The count comes back as text,
    // which is why it is compared with strings.
    QString contar(const QString& tabelaECondicao) const {
        return scalar(QStringLiteral("select count(*) from ") + tabelaECondicao);
    }
};

TEST_F(RegistrosCaixa, BoxRowCarriesTheLabelAndNullsWhereZeroMeansNone) {
    TEtiqueta e = etiquetaComCaixa();
    // The time of day must be dropped: 23:59:59 is stored as midnight of the same day, not rounded
    // up to the next. The expiry and slaughter dates lose their times too.
    e.dataProducao = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
    e.dataValidade = QDateTime(QDate(2026, 4, 9), QTime(10, 0));
    e.tipoEmbalagem = QStringLiteral("2");
    e.codigoSif = QStringLiteral("4271");
    e.dataAbate = QDateTime(QDate(2026, 3, 8), QTime(6, 30));
    e.sexo = QStringLiteral("M");
    // Zero in these fields, as an integer or as a 0.0 variant, means "none" and must be stored as
    // null. The empty variant further down has to end the same way.
    e.pesoPadraoReal = 0;
    e.idProcesso = 0;
    e.idRecipienteIndustrial = 0;
    e.idRecepcaoOrigem = 0.0;
    e.idRastreioOrigem = db::Variant();
    e.utilizaProcessoProducao = true;
    e.agruparProcesso = QStringLiteral("G1");
    executar(e);

    ASSERT_EQ(impressas().size(), 1u);
    const QString id = impressas().front().idLoteEntradaGerado.toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(caixa(QStringLiteral("id_lote_entrada::text"), QStringLiteral("CX-1")), id);
    // concat_ws leaves out nulls, so a column that was not filled would shorten the joined text
    // and fail the comparison.
    EXPECT_EQ(caixa(QStringLiteral("concat_ws('|', data_producao, data_validade, peso, quantidade, "
                                   "tipo_embalagem, tara_total, producao, codigo_sif, data_abate, "
                                   "sexo, id_tabela_pcp, id_item_tabela_pcp, id_idioma, "
                                   "id_linha_producao, nome_terminal, utiliza_processo_producao, "
                                   "agruparprocesso)"),
                    QStringLiteral("CX-1")),
              QStringLiteral("2026-03-10 00:00:00|2026-04-09 00:00:00|10.5|12|2|0.5|1|4271|"
                             "2026-03-08 00:00:00|M|9100|9101|1|9001|ESTACAO-TESTE|1|G1"));
    // Nulls are tested one by one here because concat_ws would hide them; "is null" gives a true
    // or false that always appears in the result.
    EXPECT_EQ(caixa(QStringLiteral("concat_ws('|', peso_padrao_real is null, id_processo is null, "
                                   "id_recipiente_industrial is null, id_recepcao_origem is null, "
                                   "id_rastreio_origem is null, id_ordem_venda is null, "
                                   "data_congelamento is null)"),
                    QStringLiteral("CX-1")),
              QStringLiteral("t|t|t|t|t|t|t"));

    // Non-zero values are stored as given.
    e.numeroCaixa = QStringLiteral("CX-2");
    e.pesoPadraoReal = 10;
    e.idProcesso = 3;
    e.idRecipienteIndustrial = 4;
    e.idRecepcaoOrigem = 5.0;
    e.idRastreioOrigem = 6.0;
    e.validaTesteira = false;
    executar(e);
    EXPECT_EQ(caixa(QStringLiteral("concat_ws('|', peso_padrao_real, id_processo, "
                                   "id_recipiente_industrial, id_recepcao_origem, "
                                   "id_rastreio_origem)"),
                    QStringLiteral("CX-2")),
              QStringLiteral("10|3|4|5|6"));
    EXPECT_TRUE(mensagensVistas().empty());
}

TEST_F(RegistrosCaixa, ProductionLogRowOfTheBox) {
    TEtiqueta e = etiquetaComCaixa();
    e.geraProducaoAutomatica = true;
    e.PreEtiquetasLeitura = QStringLiteral("ABC");
    e.PreEtiquetaQtdePecas = 12;
    // The log row keeps this id as id_pre_etiqueta.
    e.PreEtiquetaID = 555;
    e.pesoLiquido = 10.5;
    // Unlike the box row, the production log keeps the time, 07:45:12.
    e.dataProducao = QDateTime(QDate(2026, 3, 10), QTime(7, 45, 12));
    executar(e);
    const QString id = caixa(QStringLiteral("id_lote_entrada"), QStringLiteral("CX-1"));
    // The first field joins the reading, the pieces and the net weight in grams: 10.5 times 1000
    // gives 10500g.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', string_plc, mensagem_erro, "
                                    "origem_automatica, id_pre_etiqueta, id_linha_producao, "
                                    "data_producao, id_tabela_pcp, usuario_criacao = session_user, "
                                    "data_criacao is not null) "
                                    "from norva_pcp.producao_automatica where id_lote_entrada = ") +
                     id),
              QStringLiteral("ABC%12%10500g|Gerado Lote Entrada (Saída de Produção)|0|555|9001|"
                             "2026-03-10 07:45:12|9100|t|t"));

    // The number of pieces is padded to two digits, so 3 becomes 03, and a weight of 1.1 becomes
    // 1100g.
    EXPECT_EQ(labels::stringPlcEtiqueta([] {
                  TEtiqueta t;
                  t.PreEtiquetasLeitura = QStringLiteral("X");
                  t.PreEtiquetaQtdePecas = 3;
                  t.pesoLiquido = 1.1;
                  return t;
              }()),
              QStringLiteral("X%03%1100g"));
}

TEST_F(RegistrosCaixa, SlaughterLotsGoToTheFirstBoxOnlyAndRepeatedLotsAddUp) {
    // Sets the counter for box numbers to a known point, because the two labels cannot share the
    // one number given in the label.
    exec(QStringLiteral("select setval('norva_pcp.sq_numero_caixa', 1233)"));
    TEtiqueta e = etiquetaComCaixa();
    e.qtdEtiquetas = 2;
    e.atualizaLoteAbate = 1;
    // Lot 501 appears twice, with 3 and 5 pieces. It must give one link of 8 pieces beside the 4
    // of lot 502, not two rows for the same lot.
    e.listaLoteAbate = std::make_shared<std::vector<labels::TLoteAbate>>(
        std::vector<labels::TLoteAbate>{{501.0, 3.0}, {502.0, 4.0}, {501.0, 5.0}});
    executar(e);
    const auto vistas = impressas();
    ASSERT_EQ(vistas.size(), 2u);
    const QString primeira = vistas[0].idLoteEntradaGerado.toString();
    const QString segunda = vistas[1].idLoteEntradaGerado.toString();
    EXPECT_NE(primeira, segunda);
    // The query reads the whole link table, so a link to the second box would show up in the text
    // as well.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(id_lote_entrada || ':' || id_lote_abate || "
                                    "':' || quantidade_peca, ',' order by id_lote_abate) "
                                    "from norva_pcp.lote_entrada_lote_abate")),
              primeira + QStringLiteral(":501:8,") + primeira + QStringLiteral(":502:4"));
    // The second box has no lots but is still booked.
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where id_lote_entrada in (") +
                     primeira + u',' + segunda + u')'),
              QStringLiteral("2"));
}

TEST_F(RegistrosCaixa, FailedLotLinkRemovesTheBoxAndEndsTheRun) {
    TEtiqueta e = etiquetaComCaixa();
    e.qtdEtiquetas = 2;
    e.atualizaLoteAbate = 1;
    // A lot without id cannot be linked.
    e.listaLoteAbate = std::make_shared<std::vector<labels::TLoteAbate>>(
        std::vector<labels::TLoteAbate>{{501.0, 3.0}, {db::Variant(), 4.0}});
    // The box and the link of the first lot can be made before the second lot fails, so both have
    // to be undone.
    executar(e);
    // Two labels were asked for and neither is printed: the failure ends the run and does not move
    // on to the second.
    EXPECT_TRUE(impressas().empty());
    const auto vistas = mensagensVistas();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(
        vistas[0].texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")))
        << vistas[0].texto.toStdString();
    EXPECT_EQ(vistas[0].fonte, 12);
    EXPECT_TRUE(vistas[0].som);
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-1'")),
              QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada_lote_abate")), QStringLiteral("0"));
    // The removed box is recorded with prefix 06 followed by the full message the operator saw.
    EXPECT_EQ(scalar(QStringLiteral("select motivo from norva_pcp.lote_entrada_nao_impresso")),
              QStringLiteral("06-") + vistas[0].texto);
}

TEST_F(RegistrosCaixa, FailedBoxCreationShowsItsProblemAndEndsTheRun) {
    TEtiqueta e = etiquetaComCaixa();
    e.qtdEtiquetas = 2;
    // The box row cannot be stored with this code, so the failure comes at the insert itself,
    // before there is anything to remove.
    e.codigoSif = QStringLiteral("SIF?");
    executar(e);
    EXPECT_TRUE(impressas().empty());
    const auto vistas = mensagensVistas();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(
        vistas[0].texto.startsWith(QStringLiteral("Problemas ao gerar Etiqueta Testeira! \r")));
    EXPECT_EQ(vistas[0].fonte, 12);
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-1'")),
              QStringLiteral("0"));
    // Nothing was booked, so nothing was recorded as removed.
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada_nao_impresso")), QStringLiteral("0"));
}

TEST_F(RegistrosCaixa, FailedSecondBoxLeavesTheFirstAndTheReplacedBoxAlone) {
    // A box number too long for its column makes the second box fail.
    exec(QStringLiteral(
        "update norva_pcp.parametro_numero_etiqueta set formato_numero_caixa = repeat('0', 30) "
        "  where codigo_empresa = 1;"
        "insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, reprocessamento, "
        "  cancelado) values (9700, 'VELHA', 1, 1);"
        "insert into norva_pcp.conta_corrente_lote (id_lote_entrada, data_criacao) "
        "  values (9700, sysdate());"));
    // The first box uses the number CX-1 given in the label and is booked; only the second takes a
    // number built from the 30-digit format.
    TEtiqueta e = etiquetaComCaixa();
    e.qtdEtiquetas = 2;
    executar(e);
    ASSERT_EQ(impressas().size(), 1u);
    ASSERT_EQ(mensagensVistas().size(), 1u);
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-1'")),
              QStringLiteral("1"));
    // The failure of the second box must not be treated as the removal of the first, which was
    // printed and stays booked.
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada_nao_impresso")), QStringLiteral("0"));

    // A reprocessing box that was never booked undoes no reprocessing either.
    limparResultados();
    // With the number cleared, the first and only box now needs a generated one and fails at once.
    e.qtdEtiquetas = 1;
    e.numeroCaixa.clear();
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 9700.0;
    executar(e);
    ASSERT_EQ(mensagensVistas().size(), 1u);
    // The old box was inserted already marked as reprocessed and cancelled, with a ledger entry of
    // today. An undo would set the flags to 0 and delete that entry, so finding both unchanged
    // shows that none ran.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', reprocessamento, cancelado) from "
                                    "norva_pcp.lote_entrada where id_lote_entrada = 9700")),
              QStringLiteral("1|1"));
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.conta_corrente_lote where id_lote_entrada = 9700")),
              QStringLiteral("1"));
}

TEST_F(RegistrosCaixa, FailedPrintRemovesBoxAndShelfWithTheReasonRecordedByTheDatabase) {
    exec(QStringLiteral("insert into norva_pcp.prateleira (id_prateleira, numero_prateleira, "
                        "  corredor, sequencial_produto) values (1, 1, 1, 9200);"
                        "insert into norva_pcp.item_prateleira (id_item_prateleira, id_prateleira, "
                        "  ordem) values (11, 1, 1), (12, 1, 2);"));
    TEtiqueta e = etiquetaComCaixa();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    // The print fails after the box has been booked and put on a shelf, so both must be taken
    // back.
    impressao->falhar = true;
    executar(e);
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-1'")),
              QStringLiteral("0"));
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.item_prateleira where id_lote_entrada is not null")),
              QStringLiteral("0"));
    // The reason has prefix 04 and the printer's message, and the row also names the database user
    // of the session.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', numero_caixa, motivo, usuario = "
                                    "session_user) from norva_pcp.lote_entrada_nao_impresso")),
              QStringLiteral("CX-1|04-Falha na impressão|t"));
    // The flag went back: a later delete of the session records nothing.
    EXPECT_EQ(
        scalar(QStringLiteral("select norva_pcp.pkg_lote_entrada__get_v_cancelando_impressao()")),
        QStringLiteral("0"));
}

// The trigger refuses only updates that put a box on a position, so freeing one would still work.
// A shelf failure differs from the other failures here: the box is removed and recorded with
// prefix 01, but the label is printed and the operator sees no message.
TEST_F(RegistrosCaixa, FailedShelfAllocationUndoesTheBoxAndStillPrints) {
    exec(QStringLiteral(
        "insert into norva_pcp.prateleira (id_prateleira, numero_prateleira, corredor, "
        "  sequencial_produto) values (1, 1, 1, 9200);"
        "insert into norva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) "
        "  values (11, 1, 1);"
        "create function public.recusa_prateleira() returns trigger language plpgsql as $$ "
        "begin raise exception 'prateleira bloqueada'; end $$;"
        "create trigger recusa before update on norva_pcp.item_prateleira for each row "
        "  when (new.id_lote_entrada is not null) execute function public.recusa_prateleira();"));
    TEtiqueta e = etiquetaComCaixa();
    e.atualizaPrateleira = true;
    e.tipoPrateleira = QStringLiteral("P");
    executar(e);
    ASSERT_EQ(impressas().size(), 1u);
    EXPECT_EQ(impressas().front().numeroCaixa, QStringLiteral("CX-1"));
    EXPECT_TRUE(mensagensVistas().empty());
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-1'")),
              QStringLiteral("0"));
    // Only the start is compared, because the recorded text may go on after the trigger's message.
    EXPECT_TRUE(scalar(QStringLiteral("select motivo from norva_pcp.lote_entrada_nao_impresso"))
                    .startsWith(QStringLiteral("01-prateleira bloqueada")));
}

// The shelf is chosen by level first. With only 11 in use the highest level is 1, so the box goes
// to level 2, and aisle 1 comes before aisle 2: it takes 22, not 12. Once a box stands on the top
// level, as with 11, 23 and 31, the search goes back to the lowest free level of each shelf
// number. Number 1 then offers 21 at level 1 and number 2 offers 32 at level 2, so 21 wins.
TEST_F(RegistrosCaixa, ShelfPositionFollowsTheLevelRules) {
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* ocupadas; // positions already holding a box
        const char* esperada; // the position the new box takes ("" none)
    };
    // Product shelves 1 and 2 (number 1, aisles 2 and 1) and 3 (number 2, aisle 1), each
    // with levels 1 to 3; general shelf 4 (number 5) with two levels; shelf 9 of another
    // product.
    const Caso casos[] = {
        {"empty set: level 1, first aisle", "P", "", "21"},
        {"next level after the highest in use", "P", "11", "22"},
        {"full: lowest free level of each shelf number", "P", "11,23,31", "21"},
        {"full and no free position", "P", "11,12,13,21,22,23,31,32,33", ""},
        {"general shelves ignore the product's", "A", "11,21", "41"},
        {"general shelves: next level", "A", "41", "42"},
        {"unknown type places nothing", "X", "", ""},
    };
    // Position ids are the shelf followed by the level, so 23 is level 3 of shelf 2. Position 91
    // is free throughout but belongs to another product and must not be chosen.
    exec(QStringLiteral(
        "insert into norva_pcp.prateleira (id_prateleira, numero_prateleira, corredor, "
        "  sequencial_produto) values (1, 1, 2, 9200), (2, 1, 1, 9200), (3, 2, 1, 9200), "
        "  (4, 5, 1, null), (9, 1, 1, 9999);"
        "insert into norva_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) "
        "  values (11, 1, 1), (12, 1, 2), (13, 1, 3), (21, 2, 1), (22, 2, 2), (23, 2, 3), "
        "  (31, 3, 1), (32, 3, 2), (33, 3, 3), (41, 4, 1), (42, 4, 2), (91, 9, 1);"));
    int numero = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Positions outside the list become null, which also clears the place taken by the
        // previous case's box.
        exec(
            QStringLiteral("update norva_pcp.item_prateleira set id_lote_entrada = "
                           "  case when id_item_prateleira::text = any(string_to_array('%1', ',')) "
                           "       then 1 end")
                .arg(QString::fromUtf8(caso.ocupadas)));
        TEtiqueta e = etiquetaComCaixa();
        e.validaTesteira = false;
        e.imprimeTesteira = false;
        e.atualizaPrateleira = true;
        e.tipoPrateleira = QString::fromUtf8(caso.tipo);
        // Boxes of earlier cases stay in the table, so each case needs its own number to find its
        // box.
        e.numeroCaixa = QStringLiteral("PR-%1").arg(++numero);
        executar(e);
        // All positions of the box are joined, so a box placed twice would fail too. A box without
        // a position gives no rows and an empty text.
        EXPECT_EQ(scalar(QStringLiteral("select string_agg(i.id_item_prateleira::text, ',') "
                                        "from norva_pcp.item_prateleira i join "
                                        "norva_pcp.lote_entrada l using (id_lote_entrada) "
                                        "where l.numero_caixa = '%1'")
                             .arg(e.numeroCaixa)),
                  QString::fromUtf8(caso.esperada));
    }
}

// The old ledger entry is dated two days back so that it can be told from those made by the runs,
// which carry today's date.
TEST_F(RegistrosCaixa, ReprocessingCancelsTheReplacedBoxAndAFailedPrintRestoresIt) {
    exec(QStringLiteral(
        "insert into norva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "  peso, tipo_movimento, especie_movimento, data_producao) "
        "  values (9700, 'VELHA', 9202, 7.5, 1, 'E', '2026-03-01');"
        "insert into norva_pcp.conta_corrente_lote (id_lote_entrada, data_criacao) "
        "  values (9700, sysdate() - interval '2 days');"
        "insert into norva_pcp.etiqueta_interna (id_etiqueta_interna) values (9801), (9802), "
        "  (9803);"));
    TEtiqueta e = etiquetaComCaixa();
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 9700.0;
    // Two of the three internal labels are listed; they must point to the new box, while 9803
    // stays without one.
    e.Q_EtiquetaInterna =
        std::make_shared<const std::vector<db::Variant>>(std::vector<db::Variant>{9801.0, 9802.0});
    executar(e);
    const QString nova = caixa(QStringLiteral("id_lote_entrada"), QStringLiteral("CX-1"));
    // Booking the new box marks the one it replaces as reprocessed and cancelled.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', reprocessamento, cancelado) from "
                                    "norva_pcp.lote_entrada where id_lote_entrada = 9700")),
              QStringLiteral("1|1"));
    // The ledger entry takes the warehouse of the product's material when the box has none.
    EXPECT_EQ(scalar(QStringLiteral("select string_agg(concat_ws('|', codigo_almoxarifado, "
                                    "numero_caixa, peso, estorno, quantidade), ',') from "
                                    "norva_pcp.conta_corrente_lote where id_lote_entrada = 9700 "
                                    "and data_criacao >= date_trunc('day', sysdate())")),
              QStringLiteral("11|VELHA|7.5|S|0"));
    EXPECT_EQ(scalar(QStringLiteral(
                  "select string_agg(id_etiqueta_interna || ':' || "
                  "coalesce(id_lote_entrada::text, '-'), ',' order by id_etiqueta_interna) from "
                  "norva_pcp.etiqueta_interna")),
              QStringLiteral("9801:%1,9802:%1,9803:-").arg(nova));

    impressao->falhar = true;
    e.numeroCaixa = QStringLiteral("CX-2");
    // Without the list, the second run leaves the internal labels out of the test.
    e.Q_EtiquetaInterna.reset();
    executar(e);
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.lote_entrada where numero_caixa = 'CX-2'")),
              QStringLiteral("0"));
    // Undoing the failed box sets both flags of the replaced box back to 0.
    EXPECT_EQ(scalar(QStringLiteral("select concat_ws('|', reprocessamento, cancelado) from "
                                    "norva_pcp.lote_entrada where id_lote_entrada = 9700")),
              QStringLiteral("0|0"));
    // Only the entry of the failed box went; the first reprocessing's and the old one stay.
    EXPECT_EQ(contar(QStringLiteral("norva_pcp.conta_corrente_lote where id_lote_entrada = 9700")),
              QStringLiteral("2"));
}

} // namespace
