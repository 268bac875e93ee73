/*
 * Holds the SQL statement catalog to a table of what the station binds and reads. The table drives
 * three checks: the list of names, the parameter names of each statement, and a pass over the real
 * schema that prepares, describes and runs each one inside a transaction that is rolled back. Two
 * further tests use fixed names, one for the lookup by name and one for the contents of the error
 * list. A statement added, renamed or given another parameter needs its table entry changed along
 * with it.
 */
#include "platform/db/param_scanner.h"
#include "statement_test.h"
#include "support/test_database.h"

#include <QSet>
#include <libpq-fe.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// One catalog entry as the tests expect it. It stays a plain aggregate so that the table can be
// written as nested braces; the members after the columns have defaults and can be left out, but
// their order matters, since an entry that gives values must also spell out the flag before them.
struct Expected {
    // Must match the catalog's spelling letter for letter: the lookup ignores case, but the
    // comparison of the name lists does not.
    QString name;
    // Compared as a set and without regard to case, in both directions: a parameter too many fails
    // just as a missing one does. Order and repetition play no part, so a name used twice in the
    // SQL is listed once here.
    QStringList params;  // as the station binds them
    // Checked in one direction only: each of these must be among the result columns, while the
    // statement may return more. An empty list without the flag below says that the statement
    // returns no columns at all.
    QStringList columns; // the result columns the station reads
    // A select run for what it does (a function, a lock) or for whether a row exists: it
    // returns columns, none of which the station reads.
    bool rowNotRead = false;
    // Parameters that a statement refuses as null (a function that raises on one), with a
    // value it accepts; every other parameter runs null.
    std::map<QString, QString> values = {};
};

// Gives the bare true in the table a readable name. MensagemErro writes a plain false in the same
// place, because its columns are read and the flag is there just to reach the values that follow.
constexpr bool kRowNotRead = true;

// Parameters and read columns of every statement, as the station uses them.
const std::vector<Expected>& expectedStatements() {
    // Built on the first call and shared by the later ones, so rolePassword() is not called before
    // a test asks for the table. Entries stand in the order of their character codes, where
    // capitals come before the underscore and the underscore before small letters: Q_ListError
    // precedes Q_ListaBalanca, and the Q_ names precede QuantidadeProduzidaCaixas. A new entry has
    // to go to its place in that order, since the name lists are compared position by position.
    static const std::vector<Expected> all = {
        {"ApagaClausulaIn", {"Chave"}, {}},
        {"ApagaInconsistencias", {}, {}},
        {"ApagaParametrosSessao", {}, {}},
        {"AtualizaLoteSeparacao", {"PESO_PRODUZIDO", "SITUACAO", "ID_LOTE_SEPARACAO"}, {}},
        {"CaixaJaUtilizada", {"id_pre_etiqueta"}, {}, kRowNotRead},
        {"CodigoFabricaLinha", {"id_linha_producao"}, {"codigo_fabrica"}},
        {"ConcluiItemOrdemGenerica", {"id_item_tabela_pcp", "sequencial_produto"}, {}},
        {"ConcluiItemProduzido", {"id_item_tabela_pcp", "sequencial_produto"}, {}},
        {"ContagemDia",
         {"inicio_turno", "data_criacao", "id_linha_producao"},
         {"mensagem", "caixas", "caixas_turno"}},
        {"DataHoraServidor", {}, {"Data"}},
        {"DescricaoProdutoIdioma", {"sequencial_produto", "id_idioma"}, {"DESCRICAO"}},
        {"DesfazReprocesso", {"id_lote_anterior"}, {}, kRowNotRead},
        {"DesmarcaCancelamentoImpressao", {}, {}, kRowNotRead},
        {"DestinoAbateMercadoInterno", {}, {"UTILIZA_CONTROLE_PECA"}},
        {"DestinoAbateOrdemVenda", {"ID_ORDEM_VENDA"}, {"UTILIZA_CONTROLE_PECA"}},
        {"DiasFuturosEstoque", {"codigo_produto"}, {"dias_futuros_estoque"}},
        {"EmpresaAtual", {}, {"EMPRESA"}},
        {"EnderecaPrateleira",
         {"tipo_prateleira", "sequencial_produto", "numero_caixa"},
         {},
         kRowNotRead},
        {"EtiquetaLayoutModelo",
         {"id_layout_exp"},
         {"sql", "layout_etiqueta", "layout_etiqueta_300dpi", "layout_etiqueta_600dpi"}},
        {"EtiquetaResolucaoEstacao", {"codigo_empresa", "estacao"}, {"resolucao_impressora_zebra"}},
        {"ExcluiLoteEntrada", {"id_lote_entrada"}, {}},
        {"ExcluiProducaoAutomaticaDaCaixa", {"id_lote_entrada"}, {}},
        {"FechaLoteSeparacao", {"ID_LOTE_SEPARACAO"}, {}},
        {"GravaInconsistencias", {}, {}, kRowNotRead},
        {"InsereClausulaInData", {"CHAVE", "DADOS"}, {}},
        {"InsereClausulaInNumero", {"CHAVE", "DADOS"}, {}},
        {"InsereClausulaInTexto", {"CHAVE", "DADOS"}, {}},
        {"InsereLoteEntradaEtiqueta",
         {"id_lote_entrada",
          "numero_caixa",
          "data_producao",
          "sequencial_produto",
          "peso",
          "tipo_movimento",
          "especie_movimento",
          "id_parametro_lote",
          "data_validade",
          "quantidade",
          "tipo_embalagem",
          "tara_total",
          "reimpressao",
          "producao",
          "reprocessamento",
          "tara_embalagem",
          "tara_caixa",
          "id_tabela_pcp",
          "id_idioma",
          "id_item_tabela_pcp",
          "data_impressa",
          "data_abate",
          "id_lote_anterior",
          "data_congelamento",
          "sexo",
          "codigo_sif",
          "id_local_producao",
          "id_linha_producao",
          "id_ordem_venda",
          "id_pallet",
          "nome_terminal",
          "peso_padrao_real",
          "id_processo",
          "agruparprocesso",
          "utiliza_processo_producao",
          "qtde_vara",
          "id_recipiente_industrial",
          "tara_total_vara",
          "peso_recipiente",
          "id_recepcao_origem",
          "id_rastreio_origem"},
         {}},
        {"InsereProducaoAutomaticaEtiqueta",
         {"id_producao_automatica", "id_linha_producao", "id_pre_etiqueta", "id_lote_entrada",
          "data_producao", "string_plc", "mensagem_erro", "id_tabela_pcp"},
         {}},
        {"InsereSegundaVia", {"id_lote_entrada", "id_motivo_segunda_via", "estacao"}, {}},
        {"LayoutCabecalho",
         {"id_layout_exp"},
         {"id_layout_exp", "descricao", "sql", "ativo", "novo_layout"}},
        {"LayoutCampos",
         {"id_layout_exp"},
         {"ordem_registro", "fixo", "tipo", "formato", "tamanho", "conteudo",
          "elimina_espaco_vazio"}},
        {"LayoutPrevia", {"id_layout_exp"}, {"sql", "ativo", "novo_layout"}},
        {"LiberaPrateleiraCaixa", {"id_lote_entrada"}, {}},
        {"LogotipoEmpresa", {}, {"LOGOTIPO"}},
        {"MainTable",
         {"data_criacao", "id_linha_producao"},
         {"id_producao_automatica", "id_pre_etiqueta", "id_linha_producao", "data_criacao",
          "mensagem", "data_etiqueta", "op", "numero_caixa", "peso", "tara", "peso_liquido",
          "codigo_produto", "descproduto", "qtd_pecas"}},
        {"MainTablePagina",
         {"data_criacao", "id_linha_producao", "antes", "linhas"},
         {"id_producao_automatica", "id_pre_etiqueta", "id_linha_producao", "data_criacao",
          "mensagem", "data_etiqueta", "op", "numero_caixa", "peso", "tara", "peso_liquido",
          "codigo_produto", "descproduto", "qtd_pecas"}},
        {"MaiorSequenciaLoteDia", {"data_lote"}, {"sequencia_lote"}},
        {"MarcaCancelamentoImpressao", {"motivo"}, {}, kRowNotRead},
        {"MarcaRegistroAbateImpresso", {"cracha", "data_abate", "codigo_empresa"}, {}},
        {"MarcaRegistroAbateSegundaVia", {"cracha", "data_abate", "codigo_empresa"}, {}},
        {"MarcaSegundaViaCaixa", {"segunda_via", "numero_caixa"}, {}},
        {"MensagemErro", {"1"}, {"mensagem"}, false, {{"1", "ERRO"}}},
        {"NomeEmpresa", {"empresa"}, {"NOME"}},
        {"ParametrizacaoPeriferico",
         {"NOME_ESTACAO", "CODIGO_EMPRESA", "ITEM_BALANCA"},
         {"ARMAZENA_BUFFER",
          "NOME_MODELO_BALANCA",
          "ROTINA",
          "PORTA",
          "SLEEP",
          "CARACTER_ESTAB",
          "CARACTER_ZERADA",
          "MASCARA_STRING_PESO",
          "UTILIZA_ESTABILIZACAO_BALANCA",
          "UTILIZA_ESTABILIZACAO_BALANCAO",
          "TAMANHO_BUFFER",
          "TAMANHO_STRING",
          "NUMERO_DECIMAIS",
          "INICIO_STRING",
          "FIM_STRING",
          "POSICOES_PESO",
          "POSICOES_ESTAB",
          "QUANTIDADE_VERIFICACAO_PESO",
          "VARIACAO_VERIFICACAO_PESO",
          "BITS_SEGUNDOS",
          "BITS_DADOS",
          "BITS_PARADA",
          "PARIDADE",
          "CONTROLE_FLUXO",
          "INTERVALO_PESO",
          "PORTA_LEITOR",
          "TIPO_LEITOR",
          "STRING_INICIO_LEITOR",
          "STRING_FIM_LEITOR",
          "BITS_SEGUNDOS_LEITOR",
          "BITS_DADOS_LEITOR",
          "BITS_PARADA_LEITOR",
          "PARIDADE_LEITOR",
          "CONTROLE_FLUXO_LEITOR",
          "ENVIAR_FEEDBACK_LEITOR_SERIAL",
          "FORMA_ENVIO_PESO",
          "POSICAO_INICIO_SEQ_PESAGEM",
          "TAMANHO_SEQ_PESAGEM",
          "ATIVA_LEITOR_2",
          "PORTA_LEITOR_2",
          "TIPO_LEITOR_2",
          "STRING_INICIO_LEITOR_2",
          "STRING_FIM_LEITOR_2",
          "BITS_SEGUNDOS_LEITOR_2",
          "BITS_DADOS_LEITOR_2",
          "BITS_PARADA_LEITOR_2",
          "PARIDADE_LEITOR_2",
          "CONTROLE_FLUXO_LEITOR_2",
          "ENV_FEEDBACK_LEITOR_SERIAL_2",
          "PORTA_LEITOR_PH",
          "TIPO_LEITOR_PH",
          "BITS_SEGUNDOS_LEITOR_PH",
          "BITS_DADOS_LEITOR_PH",
          "BITS_PARADA_LEITOR_PH",
          "PARIDADE_LEITOR_PH",
          "CONTROLE_FLUXO_LEITOR_PH",
          "UTILIZA_LEITOR_PH",
          "STRING_INICIO_LEITOR_PH",
          "STRING_FIM_LEITOR_PH",
          "TAMANHO_MEDICAO_PH",
          "POSICAO_INICIO_MEDICAO_PH",
          "NUMERO_DECIMAIS_MEDICAO_PH",
          "USA_SPOOL_IMPRESSAO_ETIQUETA",
          "TERMINAL_SEM_PORTA_SERIAL",
          "UTILIZA_RFID",
          "EQUIP_CLAS_CONFIRMACAO_AUTO",
          "EQUIP_CLAS_CARC_INI_STR",
          "EQUIP_CLAS_CARC_FIM_STR",
          "EQUIP_CLAS_PORTA",
          "EQUIP_CLAS_BITS_SEGUNDOS",
          "EQUIP_CLAS_BITS_DADOS",
          "EQUIP_CLAS_BITS_PARADA",
          "EQUIP_CLAS_PARIDADE",
          "EQUIP_CLAS_CONTROLE_FLUXO",
          "EQUIP_CLAS_INICIO_TOUCINHO",
          "EQUIP_CLAS_TAMANHO_TOUCINHO",
          "EQUIP_CLAS_INICIO_LOMBO",
          "EQUIP_CLAS_TAMANHO_LOMBO",
          "EQUIP_CLAS_INICIO_PCM",
          "EQUIP_CLAS_TAMANHO_PCM",
          "COMANDO_LEITURA_BALANCA",
          "PROTOCOLO_CAPTURA_PESO",
          "TROCAR_PROD_BALANCA_ZERADA",
          "PORTA_IMPRESSORA_1",
          "PORTA_IMPRESSORA_2",
          "COMUNICACAO",
          "IP",
          "IP_PORTA",
          "TERMINAL_DIF",
          "DETECTAR_PORTA_SERIAL",
          "ID_PARAMETRO_BALANCA_ITEM",
          "ID_PARAMETRO_BALANCA"}},
        {"ParametroNumeroEtiqueta",
         {"codigo_empresa"},
         {"formato_numero_caixa", "imprime_empresa"}},
        {"ParametroRendimentoProduto", {"sequencial_produto"}, {}, kRowNotRead},
        {"ParametrosSessao", {}, {"name", "c_value"}},
        {"PesoPadraoProduto", {"CODIGO_PRODUTO"}, {"PESO_LIQUIDO"}},
        {"PreEtiquetaLinhaProducao",
         {"id_pre_etiqueta"},
         {"id_linha_producao", "codigo_empresa", "amostra", "data_coleta_amostra"}},
        {"PreEtiquetaPorIdAlfa", {"vIdAlfanumerico"}, {"id_pre_etiqueta", "id_linha_producao"}},
        {"PreEtiquetaPorNumero", {"id_pre_etiqueta"}, {"id_linha_producao"}},
        {"PreviaEtiquetaCaixa",
         {"id_producao_automatica"},
         {"id_lote_entrada", "numero_caixa", "data_impressa", "peso", "tara_total",
          "codigo_produto", "codigo_empresa", "id_layout_exp"}},
        {"ProducaoOrdemGenerica",
         {"id_tabela_pcp", "id_item_tabela_pcp", "codigo_produto"},
         {"situacao", "peso", "caixas", "quantidade_tolerancia"}},
        {"ProximaProducaoAutomatica", {}, {"id_producao_automatica"}},
        {"ProximoLoteEntrada", {}, {"id_lote_entrada"}},
        {"ProximoSequencial", {"sequencia"}, {"SEQUENCIAL"}},
        {"PurgaSessoesEncerradas", {}, {}, kRowNotRead},
        {"Q_AlteraPreEtiqueta",
         {"peso_liquido", "tara", "pecas", "id_lote_separacao", "data_criacao",
          "sequencia_etiqueta", "amostra", "amostra_automatica", "user_separacao_amostra",
          "data_separacao_amostra", "ultima_etiqueta_lote", "id_tabela_pcp", "id_pre_etiqueta"},
         {}},
        {"Q_Balanca",
         {"CODIGO_EMPRESA", "NOME_ESTACAO"},
         {"INDICE", "ID_PARAMETRO_BALANCA_ITEM", "PORTA"}},
        {"Q_BuscaOPAtiva",
         {"sequencial_produto", "id_linha_producao", "id_destino_abate", "data_producao"},
         {"RESTANTE", "peso_liquido", "id_tabela_pcp"}},
        {"Q_DestinoOP",
         {"id_tabela_pcp", "sequencial_produto"},
         {"UTILIZA_SEPARACAO_LOTE", "CONTROLE_LOTE_POR_OP", "QUANTIDADE_PRODUZIR",
          "ID_DESTINO_ABATE", "QTDE_MAXIMA_KG_LOTE", "TEMPO_PARADA_LOTE", "UTILIZA_COLETA_LOTE",
          "COLETA_PRIMEIRA_CAIXA_LOTE", "COLETA_ULTIMA_CAIXA_LOTE", "COLETA_ALEATORIA_CAIXA_LOTE",
          "QTDE_CAIXA_COLETA_LOTE"}},
        {"Q_DetalhesProduto",
         {"ordem_producao", "id_item_tabela_pcp", "codigo_produto", "origem"},
         {"sequencial_produto",
          "codigo_produto",
          "id_item_tabela_pcp",
          "id_tabela_pcp",
          "id_ordem_venda",
          "id_idioma",
          "id_parametro_lote",
          "operacao",
          "operacao_lote",
          "numero_lote",
          "origem",
          "sexo",
          "tipo_classificacao",
          "tipo_unidade_medida",
          "tipo_peso_padrao",
          "peso_bruto",
          "peso_liquido",
          "limite_minimo_peso",
          "limite_maximo_peso",
          "limite_peso",
          "qtd_minima_pecas",
          "qtd_maxima_pecas",
          "dias_validade",
          "dias_congelamento",
          "permite_peso_padrao",
          "variacao_peso_padrao_minimo",
          "variacao_peso_padrao_maximo",
          "tara_carretilha",
          "tara_gancheira",
          "utiliza_gancheira",
          "data_validade",
          "data_producao",
          "data_etiqueta",
          "data_abate"}},
        {"Q_Empresa",
         {},
         {"id_linha_producao", "codigo_empresa", "descricao", "fornecedor_esteira_automat",
          "imprime_etiqueta_erro", "timeout_pesagem"}},
        {"Q_EstatisticaTurno",
         {"id_linha_producao", "inicio", "fim"},
         {"codigo", "aceitas", "rejeitadas", "peso_liquido_medio", "peso_liquido_total",
          "caixas_com_nominal", "sobrepeso_total", "sobrepeso_medio", "amostras", "ordem"}},
        {"Q_Inconsistencia", {}, {"descricao", "data", "especie"}},
        {"Q_InsereLoteEntrada",
         {"id_lote_entrada",
          "numero_caixa",
          "data_producao",
          "sequencial_produto",
          "peso",
          "tipo_movimento",
          "especie_movimento",
          "data_validade",
          "quantidade",
          "tipo_embalagem",
          "tara_total",
          "reprocessamento",
          "reimpressao",
          "codigo_almoxarifado",
          "tara_embalagem",
          "tara_caixa",
          "data_etiqueta",
          "id_idioma",
          "data_impressa",
          "sexo",
          "origem",
          "nome_terminal",
          "id_tabela_pcp",
          "id_item_tabela_pcp",
          "id_parametro_lote",
          "id_linha_producao",
          "codigo_sif",
          "id_ordem_venda",
          "data_abate",
          "peso_padrao_real",
          "id_processo"},
         {}},
        {"Q_InsereLoteSeparacao",
         {"id_lote_separacao", "codigo_empresa", "data_lote", "sequencial_produto",
          "sequencia_lote", "peso_limite_lote", "peso_produzido", "total_amostras", "situacao"},
         {}},
        {"Q_InsereProducao_Automatica",
         {"id_producao_automatica", "id_linha_producao", "id_pre_etiqueta", "id_lote_entrada",
          "data_producao", "string_plc", "mensagem_erro", "id_tabela_pcp"},
         {}},
        {"Q_Layout", {"CODIGO_PRODUTO"}, {"Ativo", "ID_LAYOUT_EXP"}},
        {"Q_Layout_Ordem",
         {"layout_reprocesso", "codigo_produto", "id_tabela_pcp"},
         {"ID_LAYOUT_EXP"}},
        {"Q_LinhaProducao",
         {"id_linha_producao"},
         {"Tipo_Processo", "codigo_almoxarifado_producao", "desativar_controle_pc_produz",
          "imprime_etiqueta_erro", "id_layout_pre_etq_erro", "host_automatizacao",
          "port_automatizacao", "codigo_fabrica", "timeout_pesagem"}},
        {"Q_ListError", {}, {"CODIGO", "DESCRICAO", "LABEL1", "LABEL2"}},
        {"Q_ListaBalanca",
         {"CODIGO_EMPRESA", "NOME_ESTACAO"},
         {"INDICE", "PORTA", "ID_PARAMETRO_BALANCA_ITEM"}},
        {"Q_LoteSeparacao",
         {"data_producao", "sequencial_produto", "id_lote_separacao"},
         {"ID_LOTE_SEPARACAO", "PESO_LIMITE_LOTE", "PESO_PRODUZIDO", "TOTAL_AMOSTRAS"}},
        {"Q_OrdemProducao",
         {"codigo_produto"},
         {"ID_TABELA_PCP", "ID_ITEM_TABELA_PCP", "codigo_almoxarifado"}},
        {"Q_OrdemProducaoDefault",
         {"codigo_produto", "id_linha_producao", "codigo_empresa", "data", "id_processo"},
         {"id_tabela_pcp", "generica", "data_etiqueta"}},
        {"Q_Parametros",
         {"codigo_empresa"},
         {"producao", "REPROCESSAMENTO", "RECLASSIFICACAO", "tara_carretilha", "tara_gancheira",
          "sif", "imprime_empresa", "hora_inicio_dia", "hora_transacao",
          "informar_layout_reprocesso", "habilitado_ue"}},
        {"Q_ParametrosPLC",
         {"codigo_empresa", "estacao"},
         {"PLC_TAG_SERVER", "PLC_TAG_IDENTIFICADOR", "PLC_TAG_READ_ITEM1", "PLC_TAG_WRITE_ITEM1"}},
        {"Q_ParametrosProducao",
         {"CODIGO_EMPRESA", "NOME_ESTACAO"},
         {"PORTA_IMPRESSORA_1", "PORTA", "ROTINA", "NOME_MODELO_BALANCA", "PORTA_LEITOR",
          "TAMANHO_BUFFER", "ID_PARAMETRO_BALANCA_ITEM", "ID_PARAMETRO_BALANCA"}},
        {"Q_PreEtiqueta",
         {"SEQUENCIAL_PRODUTO", "ID_PRE_ETIQUETA", "ID_TABELA_PCP", "DATA_PRODUCAO"},
         {"MEDIA_PESO_LIQUIDO", "TOTAL_PESO_LIQUIDO", "ULTIMA_SEQUENCIA",
          "TOTAL_AMOSTRA_AUTOMATICA", "DATA_CRIACAO", "AMOSTRA_AUTOMATICA",
          "USER_SEPARACAO_AMOSTRA", "DATA_SEPARACAO_AMOSTRA", "ETIQUETA", "ETIQUETA_LOTE"}},
        {"Q_PreEtiquetaQtdAmostra", {"id_lote_separacao"}, {"QTD_AMOSTRAS"}},
        {"Q_Prioridade_OP",
         {"codigo_produto", "id_linha_producao", "id_processo"},
         {"id_tabela_pcp", "generica", "data_etiqueta", "ID_ITEM_TABELA_PCP"}},
        {"Q_Processo",
         {"ID_LINHA_PRODUCAO"},
         {"id_processo", "CODIGO_ALMOXARIFADO", "AGRUPAR", "POSSUI_PROCESSO_IRMAO",
          "DESCRICAO_PROCESSO"}},
        {"Q_Tara",
         {"p_qtd_pc", "id_item_tabela_pcp", "codigo_produto"},
         {"utiliza_embalagem_plastica", "peso_embalagem_plastica", "PESO_EMBALAGEM",
          "tara_embalagem", "tara_embalagem_prg", "TARA_TOTAL"}},
        {"Q_ValidaTodasLinhasAplipack", {}, {"host_automatizacao", "port_automatizacao"}},
        {"Q_ValidarEtiqueta", {"ID_ITEM_TABELA_PCP", "CODIGO_PRODUTO"}, {"QUANTIDADE_PC_RESTANTE"}},
        {"QuantidadeProduzidaCaixas",
         {"id_item_tabela_pcp", "codigo_produto"},
         {"quantidade_produzir", "quantidade_produzida"}},
        {"QuantidadeProduzidaPeso",
         {"id_item_tabela_pcp", "codigo_produto"},
         {"quantidade_produzir", "quantidade_produzida"}},
        {"RastreioOrigem",
         {"id_recepcao_item_rastreado"},
         {"id_recepcao_produto", "data_recepcao", "id_recepcao_item_rastreado", "peso_recepcionado",
          "peso_produzido", "codigo_unidade_medida"}},
        {"ReprocessaCaixaAnterior", {"id_lote_anterior"}, {}, kRowNotRead},
        {"ReservaPreEtiqueta", {"id_pre_etiqueta"}, {}, kRowNotRead},
        {"SetEmpresa", {"empresa"}, {}, kRowNotRead},
        {"SetNlsParameters", {}, {}, kRowNotRead},
        {"SetRoleNorvaUser",
         {"senha"},
         {},
         kRowNotRead,
         {{"senha", testing_support::rolePassword()}}},
        {"SetarDataUtilizacaoLayout", {"id_layout_exp"}, {}, kRowNotRead},
        {"SetarPortaSerialBalanca", {"p_id_parametro_balanca_item", "p_porta"}, {}, kRowNotRead},
        {"SituacaoItemEtiqueta",
         {"id_item_tabela_pcp", "codigo_produto"},
         {"situacao", "quantidade_produzida"}},
        {"SituacaoItemTabelaPcp", {"id_item_tabela_pcp"}, {"situacao", "id_processo"}},
        {"SituacaoOrdemProducao", {"id_tabela_pcp"}, {"situacao"}},
        {"TravaLote", {"chave"}, {}, kRowNotRead},
        {"UsuarioBanco", {}, {"USER"}},
        {"VinculaEtiquetaInterna", {"id_lote_entrada", "id_etiqueta_interna"}, {}},
        {"VinculaLoteAbate",
         {"QUANTIDADE_PECA", "ID_LOTE_ENTRADA_LOTE_ABATE", "ID_LOTE_ENTRADA", "ID_LOTE_ABATE"},
         {},
         kRowNotRead},
        {"ZeraInconsistencias", {}, {}, kRowNotRead},
    };
    return all;
}

// Folds the case and drops order and duplicates, so that two lists compare equal when they hold
// the same names. The table mixes spellings such as ID_TABELA_PCP and id_tabela_pcp, which mean
// the same to the tests.
QSet<QString> lowerSet(const QStringList& names) {
    QSet<QString> out;
    for (const QString& n : names)
        out.insert(n.toLower());
    return out;
}

// Copies the text out of the result, so the string stays usable after PQclear. It has to be called
// before that, because the message belongs to the result and is freed with it. For a successful
// result the text is empty.
QString resultError(PGresult* r) {
    return QString::fromUtf8(PQresultErrorMessage(r));
}

// Fails in both directions: for a catalog statement without an entry and for an entry without a
// statement. The other loops go over the table alone, so this check is what keeps a new statement
// from slipping past them.
TEST(StatementCatalog, HoldsExactlyTheStationsStatements) {
    QStringList expected;
    for (const Expected& e : expectedStatements())
        expected << e.name;
    // Compares two lists, not two sets, so a name in the wrong place fails as well.
    EXPECT_EQ(database::statementNames(), expected);
}

// Callers may spell a name in any mix of letters, but a wrong name has to fail loudly instead of
// giving an empty text.
TEST(StatementCatalog, FindsNamesInAnyLetterCaseAndRejectsUnknownOnes) {
    EXPECT_EQ(database::statementSql("q_empresa"), database::statementSql("Q_Empresa"));
    // Looking for the table's name in the SQL shows that the capitals led to a real statement and
    // the right one, not merely to some text.
    EXPECT_TRUE(database::statementSql("MAINTABLE").contains("norva_pcp.producao_automatica"));
    // Q_Aux is not in the table above, so with the list check passing it is sure to be unknown to
    // the catalog.
    EXPECT_THROW(database::statementSql("Q_Aux"), std::invalid_argument);
}

// Setting the SQL is enough to make the query list its parameters; nothing is opened or executed
// here. A misspelled parameter therefore shows up by name in this test, before the schema test
// runs the statement with nulls.
TEST(StatementCatalog, EveryStatementNamesTheParametersTheStationBinds) {
    for (const Expected& e : expectedStatements()) {
        // A fresh query for each statement, so no parameter of the previous one can linger in the
        // list.
        db::Query q(testing_support::conexaoSuite());
        q.setSql(database::statementSql(e.name));
        QStringList names;
        for (int i = 0; i < q.paramCount(); ++i)
            names << q.param(i).name();
        // Comparing whole sets shows both a parameter the station would leave unbound and one it
        // would bind in vain. The statement's name is added because the sets alone do not tell
        // which entry failed.
        EXPECT_EQ(lowerSet(names), lowerSet(e.params)) << e.name.toStdString();
    }
}

// Adds nothing to its base; it gives the test its suite name and access to the session and the
// exec helpers.
class StatementsOnTheSchema : public testing_support::DatabaseTest {};

// Each statement is prepared on the real schema, must return the columns the station
// reads, and must run with the station's role (null parameters but the listed values; a
// statement that writes may then only fail on a missing key).
TEST_F(StatementsOnTheSchema, EveryStatementPreparesReturnsItsColumnsAndRunsWithTheStationsRole) {
    // Done once ahead of the loop and outside its transactions, so that no rollback there takes
    // the role away. From here on a right the station lacks shows up as a failed statement.
    stationExec("select norva.set_role_norva_user('demo-role')");
    for (const Expected& e : expectedStatements()) {
        SCOPED_TRACE(e.name.toStdString());
        // The scan turns named parameters into the numbered form that libpq expects and returns
        // the names in the same order, so names.at(i) belongs to the value at index i below.
        const db::ScannedStatement scanned = db::scanParameters(database::statementSql(e.name));
        // Kept in a variable because constData() points into it, and the bytes must still be there
        // when PQprepare reads them.
        const QByteArray text = scanned.text.toUtf8();
        const int nParams = int(scanned.names.size());

        // No parameter types are passed, so the server has to infer each one from the SQL, and a
        // parameter it cannot place fails here. Unknown tables and columns fail here too. The
        // fixed name "catalog" is used again on each pass, which works only because the end of the
        // loop frees it.
        PGresult* prepared = PQprepare(session(), "catalog", text.constData(), nParams, nullptr);
        // Fatal, since describing and running make no sense without a prepared statement; the
        // first broken statement ends the test.
        ASSERT_EQ(PQresultStatus(prepared), PGRES_COMMAND_OK)
            << resultError(prepared).toStdString();
        PQclear(prepared);

        // Describing gives the result columns without running anything, so they can be checked
        // even for a statement that then fails on null parameters. A statement without a result
        // has zero fields.
        PGresult* described = PQdescribePrepared(session(), "catalog");
        ASSERT_EQ(PQresultStatus(described), PGRES_COMMAND_OK);
        QSet<QString> columns;
        // PostgreSQL folds unquoted names to small letters, while the table has spellings such as
        // PESO_LIMITE_LOTE, so both sides are lowered before they are compared.
        for (int i = 0; i < PQnfields(described); ++i)
            columns.insert(QString::fromUtf8(PQfname(described, i)).toLower());
        PQclear(described);
        for (const QString& c : e.columns)
            EXPECT_TRUE(columns.contains(c.toLower())) << "missing column " << c.toStdString();
        // The statement may be without columns exactly when the entry lists none and is not
        // flagged. TravaLote lists none but is flagged, so it must return some; ExcluiLoteEntrada
        // lists none and is not flagged, so it must return none. This catches a select listed as a
        // plain write, and also a write that gains a returning clause.
        EXPECT_EQ(columns.isEmpty(), e.columns.isEmpty() && !e.rowNotRead);

        // Each statement runs in a transaction of its own, so what it writes is undone and the
        // next one meets the same data, whatever the order of the table.
        exec("begin");
        // Two arrays side by side: given owns the bytes and values holds the pointers handed to
        // libpq. given gets its full size at once and never grows, so the pointers into it stay
        // valid until the call. An entry left at nullptr is sent as an SQL null.
        std::vector<QByteArray> given(nParams);
        std::vector<const char*> values(nParams, nullptr);
        for (int i = 0; i < nParams; ++i) {
            // This lookup is exact, unlike the comparisons of names above: a key must be spelled
            // as in the SQL, or the parameter quietly goes out as null. For MensagemErro the name
            // is the digit 1, so the key "1" sends ERRO.
            const auto value = e.values.find(scanned.names.at(i));
            if (value != e.values.end()) {
                given[i] = value->second.toUtf8();
                values[i] = given[i].constData();
            }
        }
        // With no lengths or formats given, the parameters go as text, and the final 0 asks for
        // text results. The server converts each text to the type it inferred when preparing.
        PGresult* run =
            PQexecPrepared(session(), "catalog", nParams, values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(run);
        // On success there is no SQLSTATE and libpq returns a null pointer, which gives an empty
        // string. Status, state and message are all taken before PQclear, which frees what they
        // are read from.
        const QString state = QString::fromLatin1(PQresultErrorField(run, PG_DIAG_SQLSTATE));
        const QString message = resultError(run);
        PQclear(run);
        // Has to come before the deallocate: after an error the server refuses further commands in
        // the transaction until it is rolled back.
        exec("rollback");
        // A prepared statement outlives the rollback, so it must be dropped by hand. Otherwise the
        // next pass could not prepare under the same name.
        stationExec("deallocate catalog");
        // Both statuses mean success: the first for statements with a result, even one without
        // rows, the second for those without.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // Inserts such as Q_InsereLoteEntrada get a null key here, and the refusal shows that
            // the statement got as far as storing its row. Other states, such as 42501 for a
            // missing privilege, fail the test.
            EXPECT_EQ(state, QStringLiteral("23502"))
                << message.toStdString(); // not-null violation of a key
        }
    }
}

// An empty fixture as well, there to group the test under its own name.
class ErrorTable : public testing_support::DatabaseTest {};

// Checks the codes of the full list first, then the texts of a sample of rows. The sample is
// addressed by position, so it relies on the order that the first part has confirmed.
TEST_F(ErrorTable, ListsTheThirtyCodesInOrderWithTheirExampleReadings) {
    db::Query q(testing_support::conexaoSuite());
    q.setSql(database::statementSql("Q_ListError"));
    q.open();
    // Fatal, because the sample below goes as far as record 30. The count is the 22 low codes plus
    // the 8 high ones.
    ASSERT_EQ(q.recordCount(), 30);
    QStringList codes;
    // Walks the query to its end, so the sample below has to move back explicitly.
    for (; !q.eof(); q.next())
        codes << q.fieldByName("CODIGO").asString();
    QStringList expected;
    // Pads the number with zeros to four digits: 7 becomes ERROR_0007 and 22 becomes ERROR_0022.
    for (int i = 1; i <= 22; ++i)
        expected << QStringLiteral("ERROR_%1").arg(i, 4, 10, QLatin1Char('0'));
    // These numbers have four digits already and need no padding. They follow the low codes
    // directly, so 9992 is record 23 and 9999 is record 30.
    for (int i = 9992; i <= 9999; ++i)
        expected << QStringLiteral("ERROR_%1").arg(i);
    // Comparing whole lists checks order, gaps and duplicates in one go.
    EXPECT_EQ(codes, expected);

    struct Row {
        // Counts from 1, not 0: record 10 is ERROR_0010, and record 24 is ERROR_9993, the second
        // of the high codes.
        int recNo;
        // QString reads these literals as UTF-8, so the accented texts match only while the source
        // is saved in that encoding.
        QString descricao, label1, label2;
    };
    // Shared by three of the sample rows, which differ in LABEL2: record 5 carries the weight
    // after the percent sign, record 6 leaves it out, and record 10 has 00 in place of the final
    // PP.
    const QString readingLabel = "CB1_Balanza = CCCCCCCCCSSSSSSSSSSTPP Peso = 12345g";
    const std::vector<Row> rows = {
        {1, "Não leitura de pré-etiqueta na balança",
         "CB1_Balanza = 0000000000000000000000 Peso = 12345g", "0000000000000000000000%12345g"},
        {5, "Código com etiqueta de caixa gerada (Caixa já utilizada)", readingLabel,
         "CCCCCCCCCSSSSSSSSSSTPP%12345g"},
        {6, "Código sem ordem de produção", readingLabel, "CCCCCCCCCSSSSSSSSSSTPP"},
        {10, "ERROR_0010: Não leitura de quantidade de peças", readingLabel,
         "CCCCCCCCCSSSSSSSSSST00%12345g"},
        {24, "Erro ao montar estrutura de leitura: Quantidade de tag's divergente", "", ""},
        {30, "Erro geral", "", ""},
    };
    for (const Row& row : rows) {
        // Jumps straight to the record, in either direction, so the rows of the sample may stand
        // in any order.
        q.moveTo(row.recNo);
        // Not fatal, so one run reports each text that differs; the record number tells which row
        // it was.
        EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), row.descricao) << row.recNo;
        EXPECT_EQ(q.fieldByName("LABEL1").asString(), row.label1) << row.recNo;
        EXPECT_EQ(q.fieldByName("LABEL2").asString(), row.label2) << row.recNo;
    }
}

} // namespace
