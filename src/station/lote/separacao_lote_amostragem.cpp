/*
 * Places an accepted box in a separation lot and decides whether it is kept as a sample. The
 * destination row says whether this applies; then the product's lots are locked, the current lot
 * and totals are read, and the order's quantity rules may refuse the box. Otherwise the current
 * lot is updated or a new one inserted, the sampling rules run, and a last update writes the
 * outcome to the pre-label. The queries are shared and partly reused, so rows are copied into
 * small structs first. Order inside a batch matters: locks precede the reads they guard, and
 * writes precede the reads that follow them.
 */
#include "station/lote/separacao_lote_amostragem.h"

#include "database/statement_catalog.h"
#include "library/database_functions.h"
#include "platform/db/batch.h"
#include "platform/os/format_float.h"
#include "platform/os/format_settings.h"
#include "rules/regras_amostragem.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/contexto_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/lote/trava_lote.h"

namespace station {

namespace {

QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// A number of the query's current row; a missing row or a null counts as 0.
double numero(const db::Query& q, const char* nome) {
    return valorCampo(q, S(nome)).toFloat();
}

struct Destino {
    double id = 0;
    double controlePorOp = 0;
    double qtdeMaximaKg = 0;
    double quantidadeProduzir = 0;
    double tempoParada = 0;
    double utilizaColeta = 0;
    rules::ColetaDestino coleta;

    // With order control on, a new lot is as large as the order: with 800 kg to produce and a 1000
    // kg maximum the limit is 800; with control off it is 1000.
    double pesoLimiteNovoLote() const {
        return controlePorOp == 1 ? quantidadeProduzir : qtdeMaximaKg;
    }
    // The first-box and last-box switches each count as one sample, so 3 further boxes with both
    // switches on make 5 per lot.
    double amostrasPorLote() const { return coleta.quantidade + coleta.primeira + coleta.ultima; }
};

Destino lerDestino(const db::Query& q) {
    Destino d;
    d.id = numero(q, "ID_DESTINO_ABATE");
    d.controlePorOp = numero(q, "CONTROLE_LOTE_POR_OP");
    d.qtdeMaximaKg = numero(q, "QTDE_MAXIMA_KG_LOTE");
    d.quantidadeProduzir = numero(q, "QUANTIDADE_PRODUZIR");
    d.tempoParada = numero(q, "TEMPO_PARADA_LOTE");
    d.utilizaColeta = numero(q, "UTILIZA_COLETA_LOTE");
    d.coleta.primeira = numero(q, "COLETA_PRIMEIRA_CAIXA_LOTE");
    d.coleta.ultima = numero(q, "COLETA_ULTIMA_CAIXA_LOTE");
    d.coleta.aleatoria = numero(q, "COLETA_ALEATORIA_CAIXA_LOTE");
    d.coleta.quantidade = numero(q, "QTDE_CAIXA_COLETA_LOTE");
    return d;
}

struct Lote {
    double id = 0;
    double pesoLimite = 0;
    double pesoProduzido = 0;
    double totalAmostras = 0;
};

// The current lot of the product and day (lote 0), or the lot with that key: bound, then
// read once the query was sent.
void prepararLote(db::Query& q, double produto, double lote, const QDate& dia) {
    q.close();
    q.paramByName(S("SEQUENCIAL_PRODUTO")).setAsFloat(produto);
    q.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(lote);
    q.paramByName(S("DATA_PRODUCAO")).setAsDate(dia);
}

// Without a row all four values are 0, and id 0 then stands for "no current lot" in executar.
Lote lerLote(const db::Query& q) {
    return {numero(q, "ID_LOTE_SEPARACAO"), numero(q, "PESO_LIMITE_LOTE"),
            numero(q, "PESO_PRODUZIDO"), numero(q, "TOTAL_AMOSTRAS")};
}

// The booked pre-labels of the day, newest lot and newest label first.
void prepararPreEtiqueta(db::Query& q, double produto, double preEtiqueta, double ordem,
                         const QDate& dia) {
    q.close();
    q.paramByName(S("SEQUENCIAL_PRODUTO")).setAsFloat(produto);
    q.paramByName(S("ID_PRE_ETIQUETA")).setAsFloat(preEtiqueta);
    q.paramByName(S("ID_TABELA_PCP")).setAsFloat(ordem);
    q.paramByName(S("DATA_PRODUCAO")).setAsDate(dia);
}

struct TotaisOrdem {
    double totalPesoLiquido = 0;
    double ultimaSequencia = 0;
    double totalAmostraAutomatica = 0;
    double mediaPesoLiquido = 0;
    // Day count; 0 when there is no pre-label yet.
    double dataCriacao = 0;
};

TotaisOrdem lerTotais(const db::Query& q) {
    TotaisOrdem t;
    t.totalPesoLiquido = numero(q, "TOTAL_PESO_LIQUIDO");
    t.ultimaSequencia = numero(q, "ULTIMA_SEQUENCIA");
    t.totalAmostraAutomatica = numero(q, "TOTAL_AMOSTRA_AUTOMATICA");
    t.mediaPesoLiquido = numero(q, "MEDIA_PESO_LIQUIDO");
    const db::Variant criacao = valorCampo(q, S("DATA_CRIACAO"));
    // A null date becomes day 0, so the pause measured from it spans tens of thousands of days;
    // with any ordinary pause limit the box then opens a new lot.
    t.dataCriacao = criacao.isNull() ? 0 : platform::toDayCount(criacao.toDateTime());
    return t;
}

void prepararAux(db::Query& aux, const QString& sql) {
    aux.close();
    aux.setSql(sql);
}

// The clear comes after the set, since the set would otherwise put a date back over the null.
void dataHoraOuNulo(db::Param& p, const db::Variant& valor) {
    p.setAsDateTime(valor.toDateTime());
    if (valor.isNull())
        p.clear();
}

} // namespace

// Keeps a reference to the queries, and the default clock keeps one to their connection, so both
// must outlive this object. An empty relogio selects the server's time, which does not depend on
// the station's own clock.
SeparacaoLoteAmostragem::SeparacaoLoteAmostragem(ConsultasThread& consultas,
                                                 RelogioServidor relogio)
    : q_(consultas)
    , relogio_(relogio ? std::move(relogio) : [&base = consultas.conexao()] {
        return library::DataHoraServidor(base);
    }) {}

void SeparacaoLoteAmostragem::executar(const ContextoProducao& caixa, CamposLeitura& campos) {
    // The order comes from the parameter Q_DetalhesProduto was last bound with, not from a column,
    // so that query must already have been bound for this box.
    const double ordem = q_.Q_DetalhesProduto.paramByName(S("ORDEM_PRODUCAO")).value().toFloat();
    const double produto = numeroObrigatorio(caixa.FSequencialProduto);
    const QDate dia = campos.data_producao.toDate();
    const double peso = campos.Peso_Gravar;

    db::Query& destinoOp = q_.Q_DestinoOP;
    destinoOp.close();
    destinoOp.paramByName(S("id_tabela_pcp")).setAsFloat(ordem);
    destinoOp.paramByName(S("sequencial_produto")).setAsFloat(produto);
    destinoOp.open();
    if (destinoOp.eof() || numero(destinoOp, "UTILIZA_SEPARACAO_LOTE") != 1)
        return;
    const Destino destino = lerDestino(destinoOp);

    db::Connection& conexao = q_.conexao();
    // Other stations packing the product wait here until this box's transaction ends, so
    // that what is read next is what they wrote: the lot is read after the lock, in the
    // lock's round trip.
    {
        db::Query trava(q_.conexao());
        lote::prepararTravaLotesDoProduto(trava, produto, dia);
        prepararLote(q_.Q_LoteSeparacao, produto, 0, dia);
        db::Batch b(conexao);
        b.execSql(trava);
        b.open(q_.Q_LoteSeparacao);
        b.run();
    }
    Lote lote = lerLote(q_.Q_LoteSeparacao);

    // The lot's samples and the newest pre-label of the newest lot of this order, product
    // and day.
    db::Query& qtdAmostra = q_.Q_PreEtiquetaQtdAmostra;
    qtdAmostra.close();
    qtdAmostra.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(lote.id);
    prepararPreEtiqueta(q_.Q_PreEtiqueta, produto, 0, ordem, dia);
    {
        db::Batch b(conexao);
        b.open(qtdAmostra);
        b.open(q_.Q_PreEtiqueta);
        b.run();
    }
    const double qtdAmostras = numero(qtdAmostra, "QTD_AMOSTRAS");
    q_.Q_PreEtiqueta.first();
    // Copied now because Q_PreEtiqueta is sent again below for the box's own pre-label, which
    // replaces this row.
    const TotaisOrdem totais = lerTotais(q_.Q_PreEtiqueta);
    const double media = totais.mediaPesoLiquido;

    // Order quantity control: refused before any lot is touched.
    if (destino.controlePorOp == 1) {
        // With 100 kg to produce and 95 booked, a 6 kg box gives 101 and is refused, while a 5 kg
        // box gives exactly 100 and passes. vERRO is not cleared beforehand, so under order
        // control an error brought in by the caller also ends the method at the return below.
        if (lote.id != 0 &&
            destino.quantidadeProduzir < arredondarPeso(totais.totalPesoLiquido + peso))
            campos.vERRO = erros::ERROR_0021;

        db::Query& ativas = q_.Q_BuscaOPAtiva;
        if (campos.vERRO.isEmpty()) {
            ativas.close();
            ativas.paramByName(S("id_destino_abate")).setAsFloat(destino.id);
            ativas.paramByName(S("id_linha_producao")).setAsFloat(campos.vLinhaProducao);
            ativas.paramByName(S("sequencial_produto")).setAsFloat(produto);
            ativas.paramByName(S("DATA_PRODUCAO")).setAsDate(dia);
            ativas.open();
            for (ativas.first(); !ativas.eof(); ativas.next()) {
                if (numero(ativas, "ID_TABELA_PCP") == ordem) {
                    // Using up the remainder exactly is allowed: with 10 kg left, a 10 kg box
                    // passes and a 12 kg box is refused.
                    if (arredondarPeso(numero(ativas, "RESTANTE") - peso) < 0)
                        campos.vERRO = erros::ERROR_0021;
                    break;
                }
            }
        }
        if (campos.vERRO.isEmpty()) {
            // Every other open order still short of its weight is named in turn; the last
            // one found is the one the operator is told about.
            for (ativas.first(); !ativas.eof(); ativas.next()) {
                const double restante = numero(ativas, "RESTANTE");
                const double outra = numero(ativas, "ID_TABELA_PCP");
                // An order counts as finished once no more than one average box is missing: with
                // an average of 20 kg, 15 kg left is ignored and 25 kg left blocks. An order with
                // no net weight yet does not block either.
                if (arredondarPeso(restante - media) > 0 && numero(ativas, "peso_liquido") > 0 &&
                    outra != ordem)
                    campos.vERRO = S("ERROR_0022: Operação não permitida! A O.P ( ") +
                                   platform::floatToStr(outra) + S(" ), falta pesar ") +
                                   platform::formatFloatGrouped(restante, 2) +
                                   S(" Kg, é necessário concluir a mesma!");
            }
        }
        if (!campos.vERRO.isEmpty())
            return;
    }

    // The lot: the current one continues while the box fits (or samples are still owed)
    // and the line has not paused too long; otherwise the next lot of the day is opened.
    const double agora = relogio_();
    const double total = arredondarPeso(totais.totalPesoLiquido + peso);
    // With a limit of 500 and 480 booked, a 15 kg box fits at 495; a 25 kg box gives 505 and stays
    // only if the sample count differs from the lot's total, say 4 against 5. Without a current
    // lot the limit is 0, so a positive total fails the first test.
    const bool cabe = total <= lote.pesoLimite || lote.totalAmostras != qtdAmostras;
    // Both times are day counts, so tempoParada is in days as well: 0.25 allows six hours since
    // the pre-label's creation.
    const bool semParada = agora - totais.dataCriacao <= destino.tempoParada;
    db::Query& aux = q_.Q_Aux;
    // The box's own pre-label, read in the round trip of the lot's writes (after them).
    db::Query& preEtiqueta = q_.Q_PreEtiqueta;
    const double numeroPreEtiqueta = numeroCampo(caixa.FNumeroCaixa);
    double chaveLote = 0;
    double sequenciaEtiqueta = 0;
    double amostrasAutomaticas = 0;
    if (cabe && semParada) {
        chaveLote = lote.id;
        sequenciaEtiqueta = totais.ultimaSequencia + 1;
        amostrasAutomaticas = totais.totalAmostraAutomatica;
        prepararAux(aux, database::statementSql(S("AtualizaLoteSeparacao")));
        // Only the database row gets the new weight; lote.pesoProduzido keeps the weight before
        // this box, and the sampling below works from that.
        aux.paramByName(S("PESO_PRODUZIDO")).setAsFloat(arredondarPeso(lote.pesoProduzido + peso));
        // Looks one average box ahead: with a limit of 500 and an average of 20, a total of 485
        // gives 505 and writes "F", while 470 gives 490 and writes "A".
        aux.paramByName(S("SITUACAO"))
            .setAsString(arredondarPeso(total + media) > lote.pesoLimite ? S("F") : S("A"));
        aux.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(lote.id);
        prepararPreEtiqueta(preEtiqueta, produto, numeroPreEtiqueta, 0, dia);
        db::Batch b(conexao);
        b.execSql(aux);
        b.open(preEtiqueta);
        b.run();
    } else {
        // The lot is closed, then the day's sequences are locked and the highest read.
        prepararAux(aux, database::statementSql(S("FechaLoteSeparacao")));
        aux.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(lote.id);
        db::Query trava(aux.connection());
        // Without this lock, two products opening lots at the same moment could both read 7 as the
        // highest sequence and both insert 8.
        lote::prepararTravaSequenciasDoDia(trava, dia);
        db::Query maior(aux.connection());
        maior.setSql(database::statementSql(S("MaiorSequenciaLoteDia")));
        maior.paramByName(S("data_lote")).setAsDate(dia);
        {
            db::Batch b(conexao);
            b.execSql(aux);
            b.execSql(trava);
            b.open(maior);
            b.run();
        }
        // On a day without lots this is 0, so the first one gets sequence 1.
        const double maiorSequencia = numero(maior, "sequencia_lote");

        // The key is drawn ahead of the insert because the insert, the read-back and the pre-label
        // update all bind it.
        const double novo =
            library::ProximoSequencial(q_.conexao(), S("NORVA_PCP.SQ_LOTE_SEPARACAO"));
        db::Query& insere = q_.Q_InsereLoteSeparacao;
        insere.close();
        insere.paramByName(S("SITUACAO")).setAsString(S("A"));
        insere.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(novo);
        insere.paramByName(S("CODIGO_EMPRESA")).setAsFloat(caixa.vEmpresa);
        insere.paramByName(S("DATA_LOTE")).setAsDate(dia);
        insere.paramByName(S("SEQUENCIAL_PRODUTO")).setAsFloat(produto);
        insere.paramByName(S("SEQUENCIA_LOTE")).setAsFloat(maiorSequencia + 1);
        insere.paramByName(S("PESO_LIMITE_LOTE")).setAsFloat(destino.pesoLimiteNovoLote());
        insere.paramByName(S("PESO_PRODUZIDO")).setAsFloat(peso);
        insere.paramByName(S("TOTAL_AMOSTRAS")).setAsFloat(destino.amostrasPorLote());
        // The new lot is read back after its insert.
        prepararLote(q_.Q_LoteSeparacao, produto, novo, dia);
        prepararPreEtiqueta(preEtiqueta, produto, numeroPreEtiqueta, 0, dia);
        db::Batch b(conexao);
        b.execSql(insere);
        b.open(q_.Q_LoteSeparacao);
        b.open(preEtiqueta);
        b.run();

        // The box opens the lot, so it takes position 1, the one the first-box sampling rule looks
        // for.
        chaveLote = novo;
        sequenciaEtiqueta = 1;
        amostrasAutomaticas = 0;
        // QTD_AMOSTRAS stays the count of the lot that was current when the box came.
        lote = lerLote(q_.Q_LoteSeparacao);
    }

    // The box's own pre-label, when it already belongs to a lot of the day, keeps its
    // automatic-sample marks unless the box is chosen again.
    preEtiqueta.first();
    // AMOSTRA is not carried over from the row as the three marks below are: it restarts at "N"
    // and becomes "S" only if the box is chosen now.
    QString amostra = S("N");
    db::Variant amostraAutomatica = valorCampo(preEtiqueta, S("AMOSTRA_AUTOMATICA"));
    db::Variant dataSeparacao = valorCampo(preEtiqueta, S("DATA_SEPARACAO_AMOSTRA"));
    db::Variant usuarioSeparacao = valorCampo(preEtiqueta, S("USER_SEPARACAO_AMOSTRA"));

    // One average box on top of pesoProduzido forecasts the end of the lot. For a lot that
    // continued, pesoProduzido excludes the current box; for a new lot it was read back with the
    // box included.
    const double produzidoMaisMedia = arredondarPeso(lote.pesoProduzido + media);
    if (destino.utilizaColeta == 1) {
        const rules::ColetaDestino& coleta = destino.coleta;
        bool selecionada = false;
        // The rules are tried in order and the first match decides. With a limit of 500 and an
        // average of 20, a pesoProduzido of 480 meets the last-box rule. When neither rule
        // matches, aleatoria other than 1 gives ERROR_0018, and an empty step leaves the box
        // unselected.
        if (coleta.primeira == 1 && sequenciaEtiqueta == 1) {
            selecionada = true;
        } else if (coleta.ultima == 1 && (produzidoMaisMedia == lote.pesoLimite ||
                                          produzidoMaisMedia >= destino.quantidadeProduzir)) {
            selecionada = true;
        } else if (coleta.aleatoria != 1) {
            campos.vERRO = erros::ERROR_0018;
        } else if (const auto passo =
                       rules::pesoAmostraEspalhada(coleta, lote.pesoLimite, amostrasAutomaticas)) {
            selecionada = rules::arredondarBancario(lote.pesoProduzido) >= *passo;
        }
        if (selecionada) {
            amostra = S("S");
            amostraAutomatica = 1;
            dataSeparacao = platform::fromDayCount(agora);
            usuarioSeparacao = library::UsuarioBanco(q_.conexao());
            // The code does not end the method: the update below still stores the box, now marked
            // as a sample.
            campos.vERRO = erros::ERROR_0020;
        }
    }

    const bool ultimaEtiqueta =
        qtdAmostras == lote.totalAmostras || produzidoMaisMedia >= destino.quantidadeProduzir;

    db::Query& altera = q_.Q_AlteraPreEtiqueta;
    altera.close();
    altera.paramByName(S("PESO_LIQUIDO")).setAsFloat(peso);
    altera.paramByName(S("TARA")).setAsFloat(caixa.p_tara);
    altera.paramByName(S("PECAS")).setAsFloat(numeroCampo(caixa.FPecas));
    altera.paramByName(S("ID_LOTE_SEPARACAO")).setAsFloat(chaveLote);
    // The pause test of a later box reads DATA_CRIACAO from the newest pre-label, so storing a box
    // restarts the pause.
    altera.paramByName(S("DATA_CRIACAO")).setAsDateTime(platform::fromDayCount(agora));
    altera.paramByName(S("SEQUENCIA_ETIQUETA")).setAsFloat(sequenciaEtiqueta);
    altera.paramByName(S("id_tabela_pcp")).setAsFloat(ordem);
    altera.paramByName(S("AMOSTRA")).setAsString(amostra);
    db::Param& automatica = altera.paramByName(S("AMOSTRA_AUTOMATICA"));
    automatica.setAsFloat(amostraAutomatica.toFloat());
    // Clearing puts back the null that toFloat turned into a number, so an unmarked label stays
    // unmarked.
    if (amostraAutomatica.isNull())
        automatica.clear();
    dataHoraOuNulo(altera.paramByName(S("DATA_SEPARACAO_AMOSTRA")), dataSeparacao);
    altera.paramByName(S("USER_SEPARACAO_AMOSTRA")).setAsString(usuarioSeparacao.toString());
    altera.paramByName(S("ULTIMA_ETIQUETA_LOTE")).setAsFloat(ultimaEtiqueta ? 1 : 0);
    altera.paramByName(S("ID_PRE_ETIQUETA")).setAsFloat(numeroPreEtiqueta);
    // Also runs after ERROR_0018 and ERROR_0020: the lot's weight already includes the box, so its
    // pre-label has to record it too.
    altera.execSql();
}

} // namespace station
