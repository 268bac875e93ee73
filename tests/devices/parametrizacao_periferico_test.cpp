/*
 * Checks how a station's peripheral settings are read from the database into a
 * TParametrizacaoPeriferico. The fixture inserts one header row for the station and, where needed,
 * item rows below it, then loads them by company, station and item number. Item columns take
 * precedence over the header's, and item 0 asks for the default scale. The last test covers the
 * words for parity and flow control without the database.
 */
#include "devices/parametrizacao_periferico.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace devices;

namespace {

// Header rows are found by this name, so the insert and the load must use the same one.
const QString kEstacao = QStringLiteral("ESTACAO-TESTE-DISPOSITIVOS");

// Row 900 is the one header the helpers know: cabecalho creates it and item hangs its rows on it,
// so a test calls cabecalho first and only once.
class PeripheralParameters : public testing_support::DatabaseTest {
protected:
    // The station's header row; `colunas`/`valores` add to the always-present columns.
    void cabecalho(const QString& colunas = {}, const QString& valores = {}) {
        // The values are raw SQL, so texts bring their own quotes: cabecalho("porta", "'COM1'")
        // extends the column list with ,porta and the values with ,'COM1'. The three arguments go
        // in with one arg call, so a percent sign in one of them is not taken for a placeholder.
        exec(QStringLiteral("INSERT INTO norva_pcp.parametro_balanca (id_parametro_balanca, "
                            "codigo_empresa, estacao%1)"
                            " VALUES (900, 1, '%2'%3)")
                 .arg(colunas.isEmpty() ? QString() : u',' + colunas, kEstacao,
                      valores.isEmpty() ? QString() : u',' + valores));
    }
    void item(int id, const QString& colunas = {}, const QString& valores = {}) {
        // Here the arg calls are chained, each filling the lowest placeholder left: columns, id,
        // then values. Text such as %2 inside the columns would therefore be replaced by the next
        // call.
        exec(QStringLiteral(
                 "INSERT INTO norva_pcp.parametro_balanca_item (id_parametro_balanca_item, "
                 "id_parametro_balanca%1) VALUES (%2, 900%3)")
                 .arg(colunas.isEmpty() ? QString() : u',' + colunas)
                 .arg(id)
                 .arg(valores.isEmpty() ? QString() : u',' + valores));
    }
    TParametrizacaoPeriferico carregar(qint32 item, qint32 empresa = 1,
                                       const QString& estacao = kEstacao) {
        TParametrizacaoPeriferico p;
        // Planted so that a load that finds no row can be seen to clear the record and not just
        // leave it alone.
        p.PortaComunicacao = QStringLiteral("stale");
        CarregarParametrosPeriferico(testing_support::conexaoSuite(), empresa, estacao, item, p);
        return p;
    }
};

TEST_F(PeripheralParameters, ItemColumnsOverrideTheHeaderAndTextsAreNormalised) {
    // Columns and values are matched by position across the two strings, 25 of each; adding a
    // column means adding its value at the same place.
    cabecalho(
        QStringLiteral(
            "balanca, porta, bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo, "
            "caracter_estab, caracter_zerada, variacao_verificacao_peso, sleep, numero_decimais, "
            "posicoes_peso, tamanho_string, inicio_string, fim_string, "
            "utiliza_estabilizacao_balancao, porta_leitor, string_fim_leitor, paridade_leitor, "
            "controle_fluxo_leitor, bits_segundos_leitor, equip_clas_bits_parada, "
            "usa_spool_impressao_etiqueta, porta_impressora_1"),
        QStringLiteral(
            "'Modelo do cabeçalho', 'com5', 4800, 7, 2, 'ímpar', 'hardware', 'SX', 'MZ', 0.6, 150, "
            "3, "
            "2, 6, 2, 13, 0, 'com2', E'\\r', NULL, 'qualquer', 19200, 1.6, 1, 'GENERIC'"));
    // The null bits_segundos is there on purpose: it tells a column that is present but null from
    // one that overrides.
    item(901,
         QStringLiteral(
             "padrao, porta, bits_segundos, numero_decimais, comunicacao, detectar_porta_serial, "
             "protocolo_captura_peso, comando_leitura_balanca, ip_porta"),
         QStringLiteral("1, 'com7', NULL, 2, 'S', 1, 1, 4, 40000"));

    const TParametrizacaoPeriferico p = carregar(901);
    EXPECT_TRUE(p.Parametrizado);
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"))
        << "an item without a scale model is generic";
    // Upper-cased on loading, accented letters included.
    EXPECT_EQ(p.Balanca, QStringLiteral("MODELO DO CABEÇALHO"));
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM7"));
    EXPECT_EQ(p.BitsSegundos, 4800) << "a null item column inherits the header's";
    // The header says 3 and the item 2; the item wins.
    EXPECT_EQ(p.NumeroDecimais, 2);
    EXPECT_EQ(p.BitsDados, 7);
    EXPECT_DOUBLE_EQ(p.BitsParada, 2.0);
    EXPECT_EQ(p.Paridade, ppImpar);
    EXPECT_EQ(p.ControleFluxo, cfHardware);
    // Only the first character of SX is kept, and likewise the M of MZ below.
    EXPECT_EQ(p.CaracterEstab, QStringLiteral("S"));
    EXPECT_EQ(p.CaracterOsc, QStringLiteral("M"));
    // Stored from 0.6: the fraction does not survive, and the value arrives rounded to a whole
    // number, as 1.6 arrives as 2.0 for EquipClasBitsParada.
    EXPECT_DOUBLE_EQ(p.VariacaoVerificacaoPeso, 1.0);
    EXPECT_EQ(p.TempoEspera, 150);
    EXPECT_EQ(p.PosicoesInicioPeso, 2);
    EXPECT_EQ(p.TamanhoString, 6);
    EXPECT_EQ(p.CaracterInicio, 2);
    EXPECT_EQ(p.CaracterFim, 13);
    EXPECT_EQ(p.TamanhoBuffer, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 0);
    EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 0)
        << "a row with a null column reads 0, not the default";
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(p.StringFimLeitor, QStringLiteral("\r"));
    EXPECT_EQ(p.ParidadeLeitor, ppEspaco) << "a null parity is space parity";
    // An unknown word means no flow control.
    EXPECT_EQ(p.ControleFluxoLeitor, cfNenhum);
    EXPECT_EQ(p.BitsSegundosLeitor, 19200);
    EXPECT_DOUBLE_EQ(p.EquipClasBitsParada, 2.0);
    EXPECT_TRUE(p.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(p.portaImpressora1, QStringLiteral("GENERIC"));
    EXPECT_EQ(p.balancaComunicacao, QStringLiteral("S"));
    EXPECT_EQ(p.detectar_porta_serial, 1);
    EXPECT_EQ(p.protocoloBalancaPrix, 1);
    EXPECT_EQ(p.protocoloCapturaPeso, 1);
    EXPECT_EQ(p.ComandoLeituraPrix, 4);
    EXPECT_EQ(p.balancaIpPorta, 40000);
    EXPECT_DOUBLE_EQ(p.id_parametro_balanca_item, 901.0);
    EXPECT_DOUBLE_EQ(p.id_parametro_balanca, 900.0);
}

TEST_F(PeripheralParameters, ScaleModelNamesTheRoutineAndTheSequenceDefaults) {
    // The insert names no columns, so it depends on the table's column order.
    exec(QStringLiteral("INSERT INTO norva_pcp.balanca VALUES (900, 'balança x', 'g2', 1, 3, 4)"));
    cabecalho(QStringLiteral("balanca"), QStringLiteral("'Cabeçalho'"));
    item(901, QStringLiteral("id_balanca, padrao, posicao_inicio_seq_pesagem"),
         QStringLiteral("900, 1, 5"));
    // Item 0 finds row 901 through its padrao of 1.
    const TParametrizacaoPeriferico p = carregar(0);
    // The name from the scale's own row wins over the header's text.
    EXPECT_EQ(p.Balanca, QStringLiteral("BALANÇA X"));
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G2"));
    EXPECT_EQ(p.FormaEnvioPeso, 1);
    // The item's 5 replaces the 3 of the scale row, while the indicator length, which the item
    // leaves out, falls back to that row's 4.
    EXPECT_EQ(p.PosicaoInicioIndicadorPesagem, 5);
    EXPECT_EQ(p.TamanhoIndicadorPesagem, 4);
}

TEST_F(PeripheralParameters, ItemZeroIsTheDefaultScaleOrTheBareHeader) {
    cabecalho(QStringLiteral("porta, bits_segundos"), QStringLiteral("'COM1', 2400"));
    TParametrizacaoPeriferico p = carregar(0);
    EXPECT_TRUE(p.Parametrizado) << "the outer join keeps the header of a station without items";
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_EQ(p.BitsSegundos, 2400);
    EXPECT_EQ(p.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(p.balancaComunicacao, QString());
    // There is no item row to take an id from, so the null reads as 0, while the header's id is
    // still filled in.
    EXPECT_DOUBLE_EQ(p.id_parametro_balanca_item, 0.0);
    EXPECT_DOUBLE_EQ(p.id_parametro_balanca, 900.0);

    // The lower id is deliberately not the default, so picking the first row by id would fail
    // below.
    item(901, QStringLiteral("padrao, porta"), QStringLiteral("0, 'COM8'"));
    item(902, QStringLiteral("padrao, porta"), QStringLiteral("1, 'COM9'"));
    p = carregar(0);
    EXPECT_DOUBLE_EQ(p.id_parametro_balanca_item, 902.0);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("COM9"));
    EXPECT_EQ(carregar(901).PortaComunicacao, QStringLiteral("COM8"))
        << "a named item need not be the default";
}

// Linux paths are case-sensitive, so upper-casing one would name another device; only COM names
// are capitalised.
TEST_F(PeripheralParameters, DevicePathsKeepTheirLetterCase) {
    cabecalho(QStringLiteral("porta, porta_leitor, porta_leitor_ph"),
              QStringLiteral("'/dev/ttyS0', '/dev/serial/by-id/usb-Reader_A1b2', 'com4'"));
    const TParametrizacaoPeriferico p = carregar(0);
    EXPECT_EQ(p.PortaComunicacao, QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(p.PortaComunicacaoLeitor, QStringLiteral("/dev/serial/by-id/usb-Reader_A1b2"));
    EXPECT_EQ(p.PortaComunicacaoLeitorPH, QStringLiteral("COM4"));
}

TEST_F(PeripheralParameters, WithoutARowTheRecordKeepsItsDefaults) {
    cabecalho();
    item(901, QStringLiteral("padrao"), QStringLiteral("1"));
    // The rows above would be found by company 1, this station and item 0. Each load changes just
    // one of the three, so each miss has a single cause.
    for (const auto& p : {carregar(0, 2), carregar(0, 1, QStringLiteral("OUTRA")), carregar(999)}) {
        EXPECT_FALSE(p.Parametrizado);
        EXPECT_EQ(p.PortaComunicacao, QString()) << "earlier contents are cleared";
        // The record's default is 1, whereas a row that is found with a null column gives 0.
        EXPECT_EQ(p.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(p.UtilizaEstabilizacaoBalancao, 1);
        EXPECT_EQ(p.Paridade, ppNenhum);
        // The fallback to G belongs to rows that were found; a miss leaves the routine empty.
        EXPECT_EQ(p.TipoRotinaBalanca, QString());
    }
}

// Matching ignores case, also for the accented Í, but not accents or spaces: impar and a padded
// par are unknown words. An unknown or empty parity becomes space parity, while unknown flow
// control becomes none.
TEST(PeripheralTexts, ParityAndFlowControlWords) {
    const std::vector<std::pair<QString, TParidadePeriferico>> paridades = {
        {QStringLiteral("Nenhum"), ppNenhum},
        {QStringLiteral("par"), ppPar},
        {QStringLiteral("ímpar"), ppImpar},
        {QStringLiteral("ÍMPAR"), ppImpar},
        {QStringLiteral("Marca"), ppMarca},
        {QStringLiteral("impar"), ppEspaco},
        {QString(), ppEspaco},
        {QStringLiteral("Espaço"), ppEspaco},
        {QStringLiteral(" par"), ppEspaco}};
    for (const auto& [texto, esperado] : paridades)
        EXPECT_EQ(paridadeDoTexto(texto), esperado) << texto.toStdString();

    const std::vector<std::pair<QString, TControleFluxo>> fluxos = {
        {QStringLiteral("nenhum"), cfNenhum},
        {QStringLiteral("Hardware"), cfHardware},
        {QStringLiteral("SOFTWARE"), cfSoftware},
        {QStringLiteral("xon/xoff"), cfNenhum},
        {QString(), cfNenhum}};
    for (const auto& [texto, esperado] : fluxos)
        EXPECT_EQ(controleFluxoDoTexto(texto), esperado) << texto.toStdString();
}

} // namespace
