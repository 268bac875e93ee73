#include "station/ciclo/ciclo_producao.h"

#include "database/statement_catalog.h"
#include "devices/numeric_text.h"
#include "library/database_functions.h"
#include "platform/db/batch.h"
#include "platform/db/transaction.h"
#include "platform/os/format_settings.h"
#include "rules/numero_caixa.h"
#include "station/ciclo/campos_consulta.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/producao_automatica.h"
#include "station/ciclo/repeticao_turno.h"
#include "station/ciclo/requisicoes_ciclo.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"

#include <algorithm>

namespace station {

namespace {
const QString kGeradoLoteEntrada = QStringLiteral("Gerado Lote Entrada");
const QString kFalhaImpressao = QStringLiteral("04-Falha na impressão");
// Weights are compared in kilograms after a tare was subtracted; a difference far below a
// gram is the arithmetic's, not the scale's.
constexpr double kFolgaPeso = 1e-9;

QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// The line row is read once per run (the run's start reads the station's own line, and
// the queries live as long as the run): settings of a line changed meanwhile are taken at
// the next run. A line that was not found is looked for again at every box.
bool linhaLidaNestaExecucao(db::Query& linha, double idLinhaProducao) {
    const db::Param& id = linha.paramByName(QStringLiteral("id_linha_producao"));
    return linha.active() && !linha.eof() && id.type() == db::ParamType::Float && !id.isNull() &&
           id.value().toFloat() == idLinhaProducao;
}

} // namespace

CicloProducao::CicloProducao(StationContext& contexto, ConsultasThread& consultas,
                             RelogioServidor relogio, EtiquetasCiclo* etiquetas,
                             SeparacaoLote* separacao)
    : contexto_(contexto)
    , q_(consultas)
    , relogio_(relogio ? std::move(relogio)
                       : [&base = contexto.conexao()] { return library::DataHoraServidor(base); })
    , etiquetas_(etiquetas)
    , separacao_(separacao) {}

CicloProducao::~CicloProducao() = default;

double CicloProducao::agora() const {
    return relogio_();
}

void CicloProducao::ZeraVariaveis() {
    caixa_.FCodigoProduto.clear();
    caixa_.FNumeroCaixa.clear();
    caixa_.FTemperatura.clear();
    caixa_.FTipoLinha.clear();
    caixa_.FPecas.clear();
    caixa_.FPeso.clear();
    caixa_.FSequencialProduto.clear();
    caixa_.layout_padrao = true;
    caixa_.data_Validade = {};
    caixa_.data_abate = {};
    caixa_.vPesoPadraoReal = 0;
    caixa_.vIdProcesso = 0;
}

void CicloProducao::setUtilizaRendimento(const db::Variant& valor) {
    caixa_.utiliza_rendimento = valor;
}

void CicloProducao::setIdioma(double idioma) {
    caixa_.idioma = idioma;
}

void CicloProducao::lerJanela(bool reabrirParametros) {
    const LinhaAtual linha = contexto_.linhaAtual();
    contexto_.comConsultas([&](ConsultasJanela& c) {
        janela_.codigo_empresa = linha.codigo_empresa;
        if (reabrirParametros) {
            c.Q_Parametros.close();
            c.Q_Parametros.paramByName(QStringLiteral("codigo_empresa"))
                .setAsFloat(linha.codigo_empresa);
            c.Q_Parametros.open();
        }
        const db::Query& p = c.Q_Parametros;
        janela_.producao = valorCampo(p, QStringLiteral("producao"));
        janela_.sif = valorCampo(p, QStringLiteral("sif"));
        janela_.hora_inicio_dia = valorCampo(p, QStringLiteral("hora_inicio_dia")).toString();
        janela_.hora_transacao = valorCampo(p, QStringLiteral("hora_transacao")).toString();
        janela_.tara_carretilha = valorCampo(p, QStringLiteral("tara_carretilha")).toFloat();
        janela_.tara_gancheira = valorCampo(p, QStringLiteral("tara_gancheira")).toFloat();
        janela_.id_processo = valorCampo(c.Q_Processo, QStringLiteral("id_processo")).toFloat();
        janela_.almoxarifado_processo =
            valorCampo(c.Q_Processo, QStringLiteral("codigo_almoxarifado")).toFloat();
    });
}

ResultadoTurno CicloProducao::processar(CamposLeitura& campos) {
    ResultadoTurno resultado;
    // Declared before the checks so that a failure anywhere in the turn rolls back what
    // the turn wrote.
    std::optional<db::Transaction> transacao;
    bool gravada = false;
    if (!campos.FRetorno.vazia()) {
        try {
            gravada = verificarRepetindoConflito(campos, transacao);
        } catch (const db::SessionLost&) {
            // The session is gone: the run ends and its failure row is written on the
            // renewed one. What the turn drew inside its transaction went with it.
            if (transacao && transacao->active())
                campos.vIdLoteEntrada = 0;
            throw;
        } catch (const std::exception& e) {
            // Anything else is this box's trouble, not the line's: the box is rejected
            // with what went wrong and the next one is handled as usual.
            const bool desfeita = transacao && transacao->active();
            transacao.reset();
            if (desfeita)
                campos.vIdLoteEntrada = 0;
            campos.vERRO = erros::ERROR_9999 + QStringLiteral(": ") + QString::fromUtf8(e.what());
            contexto_.Monitoragem(S("Falha ao processar a caixa: ") + QString::fromUtf8(e.what()));
        }
    }
    resultado.aceita = gravada;
    // The box number is drawn only for a booking; the field keeps the previous box's.
    if (gravada)
        resultado.caixa.numeroCaixa = caixa_.numero_caixa;
    // After a booking only the label can have failed the box.
    if (gravada && etiquetas_)
        resultado.caixa.etiqueta =
            campos.vERRO.isEmpty() ? EtiquetaCaixa::Impressa : EtiquetaCaixa::Falhou;

    if (!campos.vERRO.isEmpty()) {
        // The row's key is drawn in the round trip that begins the transaction, when the
        // rejection begins one.
        db::Query chave(q_.conexao());
        prepararChaveProducaoAutomatica(chave);
        db::Batch inicio(q_.conexao());
        inicio.open(chave);
        if (!transacao || !transacao->active())
            transacao.emplace(q_.conexao(), inicio);
        inicio.run();
        // A box booked whose label then failed is taken back in the same transaction as
        // its rejection, so that the box can be read again and labelled.
        if (gravada) {
            desfazerReserva(campos);
            resultado.aceita = false;
        }
        const QString chaveTexto =
            rejeitarCaixa(campos, chaveProducaoAutomatica(chave), *transacao);
        transacao.reset();
        // A run told to end now (a stop, SIGTERM) records the box but does not wait for an
        // error label too: the stop must end within the service's stop time.
        if (campos.vImprimiEtiquetaErro == 1 && !campos.interrompido) {
            contexto_.Monitoragem(QStringLiteral("Inicio Impressao Erro"));
            if (etiquetas_ && resultado.caixa.etiqueta == EtiquetaCaixa::Nenhuma)
                resultado.caixa.etiqueta =
                    etiquetas_->ImpressaoErro(1, caixa_.idioma_padrao, chaveTexto)
                        ? EtiquetaCaixa::ErroImpressa
                        : EtiquetaCaixa::ErroFalhou;
            else if (etiquetas_)
                etiquetas_->ImpressaoErro(1, caixa_.idioma_padrao, chaveTexto);
            contexto_.Monitoragem(QStringLiteral("Fim Impressao Erro"));
        }
    }
    resultado.erro = campos.vERRO;
    descreverCaixa(campos, resultado);
    return resultado;
}

void CicloProducao::descreverCaixa(const CamposLeitura& campos, ResultadoTurno& resultado) const {
    ResultadoCaixa& r = resultado.caixa;
    r.registrada = resultado.aceita;
    r.texto = resultado.aceita ? kGeradoLoteEntrada : campos.vERRO;
    r.codigo = codigoDaMensagem(r.texto);
    if (const auto preEtiqueta = platform::strToFloat(caixa_.FNumeroCaixa); preEtiqueta)
        r.preEtiqueta = platform::floatToStr(*preEtiqueta);
    r.produto = caixa_.FCodigoProduto;
    // The weight field outlives its box; only a weight read in this turn is the box's.
    r.pesoLiquido = caixa_.FPeso.isEmpty() ? 0 : campos.Peso_Gravar;
    r.idLinhaProducao = campos.vLinhaProducao;
    r.quando = QDateTime::currentDateTime();
}

bool CicloProducao::verificarRepetindoConflito(CamposLeitura& campos,
                                               std::optional<db::Transaction>& transacao) {
    const InicioTurno inicio(campos, caixa_);
    for (int tentativa = 1;; ++tentativa) {
        try {
            return verificar(campos, transacao);
        } catch (const std::exception& e) {
            // Only a conflict inside the turn's own transaction is repeated: after the
            // commit the box is booked and must not be booked again.
            if (tentativa > 1 || !conflitoEntreEstacoes(e) || !transacao || !transacao->active())
                throw;
            transacao.reset();
            inicio.restaurar(campos, caixa_);
            contexto_.Monitoragem(S("Conflito com outra estação, repetindo a caixa: ") +
                                  QString::fromUtf8(e.what()));
        }
    }
}

bool CicloProducao::caixaJaUtilizada(double preEtiqueta) {
    db::Query& aux = q_.Q_Aux;
    aux.close();
    aux.setSql(database::statementSql(QStringLiteral("CaixaJaUtilizada")));
    aux.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
    aux.open();
    const bool usada = !aux.eof();
    aux.close();
    return usada;
}

void CicloProducao::desfazerReserva(CamposLeitura& campos) {
    contexto_.Monitoragem(S("Desfazendo Lote Entrada: ") + kFalhaImpressao);
    db::Query& aux = q_.Q_Aux;
    const auto executar = [&aux](const QString& nome, const std::function<void(db::Query&)>& p) {
        aux.close();
        aux.setSql(database::statementSql(nome));
        if (p)
            p(aux);
        aux.execSql();
        aux.close();
    };
    const auto chave = [&campos](db::Query& q) {
        q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(campos.vIdLoteEntrada);
    };
    // The delete trigger records the reason while the flag is set.
    executar(QStringLiteral("MarcaCancelamentoImpressao"), [](db::Query& q) {
        q.paramByName(QStringLiteral("motivo")).setAsString(kFalhaImpressao);
    });
    executar(QStringLiteral("ExcluiLoteEntrada"), chave);
    executar(QStringLiteral("DesmarcaCancelamentoImpressao"), {});
    // The booking's row goes with its box: the rejection row that follows is the box's
    // one row, and the box is free to be read again.
    executar(QStringLiteral("ExcluiProducaoAutomaticaDaCaixa"), chave);
    campos.vIdLoteEntrada = 0;
}

// Checks C3 to C16, then the booking of an accepted box. True when the box was booked.
bool CicloProducao::verificar(CamposLeitura& campos, std::optional<db::Transaction>& transacao) {
    const rules::LeituraCaixa& leitura = campos.FRetorno;

    // Equipment writes printable ASCII only; anything else is noise in the pre-label part
    // (positions 1-25) or in the weight.
    if (campos.vERRO.isEmpty() && leitura.ruido)
        campos.vERRO = *leitura.ruido < 25 ? erros::ERROR_0001 : erros::ERROR_0002;

    if (campos.vERRO.isEmpty()) {
        caixa_.FCodigoProduto =
            leitura.produto ? platform::floatToStr(*leitura.produto) : QString();
        if (caixa_.FCodigoProduto.isEmpty() || caixa_.FCodigoProduto == u"0")
            campos.vERRO = erros::ERROR_0001;
    }

    if (campos.vERRO.isEmpty()) {
        caixa_.FNumeroCaixa = leitura.preEtiqueta;
        if (caixa_.FNumeroCaixa.isEmpty() || caixa_.FNumeroCaixa == u"0000000000" ||
            !numeroDaLeitura(caixa_.FNumeroCaixa))
            campos.vERRO = erros::ERROR_0001;
    }

    if (campos.vERRO.isEmpty() && caixaJaUtilizada(devices::TextoParaReal(caixa_.FNumeroCaixa, 0)))
        campos.vERRO = erros::ERROR_0005;

    if (campos.vERRO.isEmpty())
        verificarPreEtiqueta(campos);

    if (campos.vERRO.isEmpty())
        verificarPeso(campos);

    if (campos.vERRO.isEmpty()) {
        caixa_.FPecas = leitura.pecas;
        if ((campos.equipamento() == TipoEquipamento::Asuan &&
             (caixa_.FPecas.isEmpty() || caixa_.FPecas == u"00")) ||
            !numeroDaLeitura(caixa_.FPecas))
            campos.vERRO = erros::ERROR_0010;
    }

    if (campos.vERRO.isEmpty()) {
        lerJanela(false);
        definirOrigemEAlmoxarifado();
    }

    if (campos.vERRO.isEmpty()) {
        caixa_.producao = false;
        caixa_.reprocessa = false;
        caixa_.reimpressao = false;
        if (caixa_.utiliza_rendimento.isNull() || caixa_.utiliza_rendimento.toString().isEmpty()) {
            const db::Variant valor =
                library::ValorConfiguracao(q_.conexao(), QStringLiteral("utiliza_rendimento"));
            caixa_.utiliza_rendimento = valor.isNull() ? db::Variant(0) : valor;
        }
    }

    if (campos.vERRO.isEmpty()) {
        contexto_.Monitoragem(S("Inicio procedure BuscaProduto - CodigoProduto: ") +
                              caixa_.FCodigoProduto);
        BuscaProduto(caixa_.FCodigoProduto, campos);
        contexto_.Monitoragem(S("Fim procedure BuscaProduto - CodigoProduto: ") +
                              caixa_.FCodigoProduto);
        if (almoxarifadoDaOrdem_)
            caixa_.codigo_almoxarifado =
                valorCampo(q_.Q_OrdemProducao, QStringLiteral("codigo_almoxarifado"));
    }

    if (campos.vERRO.isEmpty()) {
        const double pecas = numeroCampo(caixa_.FPecas);
        if (pecas < caixa_.peca_minima)
            campos.vERRO = erros::ERROR_0011;
        else if (pecas > caixa_.peca_maxima)
            campos.vERRO = erros::ERROR_0012;
    }
    // Errors up to here go straight to the rejection.
    if (!campos.vERRO.isEmpty())
        return false;

    campos.Peso_Gravar = arredondarPeso(campos.Peso_Gravar - caixa_.p_tara);

    const db::Query& detalhes = q_.Q_DetalhesProduto;
    const auto detalhe = [&](const char* nome) { return valorCampo(detalhes, S(nome)); };
    if (detalhe("permite_peso_padrao").toFloat() == 1 &&
        detalhe("tipo_peso_padrao").toString() == u"V") {
        const double pesoLiquido = detalhe("peso_liquido").toFloat();
        caixa_.vPesoPadraoReal = campos.Peso_Gravar;
        caixa_.pesopadraoMinimo =
            arredondarPeso(pesoLiquido - detalhe("variacao_peso_padrao_minimo").toFloat());
        caixa_.pesopadraoMaximo =
            arredondarPeso(pesoLiquido + detalhe("variacao_peso_padrao_maximo").toFloat());
        if (campos.Peso_Gravar < caixa_.pesopadraoMinimo - kFolgaPeso ||
            campos.Peso_Gravar > caixa_.pesopadraoMaximo + kFolgaPeso)
            campos.vERRO = erros::ERROR_0015;
        else
            campos.Peso_Gravar = pesoLiquido;
    } else if (campos.Peso_Gravar < caixa_.peso_minimo - kFolgaPeso) {
        campos.vERRO = erros::ERROR_0008;
    } else if (campos.Peso_Gravar > caixa_.peso_maximo + kFolgaPeso) {
        campos.vERRO = erros::ERROR_0009;
    }

    if (campos.vERRO.isEmpty() && !caixa_.FCodigoProduto.trimmed().isEmpty() &&
        caixa_.utilizaControlePC) {
        db::Query& v = q_.Q_ValidarEtiqueta;
        v.close();
        v.paramByName(QStringLiteral("CODIGO_PRODUTO"))
            .setAsString(caixa_.FCodigoProduto.trimmed());
        v.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP"))
            .setAsFloat(detalhe("id_item_tabela_pcp").toFloat());
        v.open();
        if (numeroCampo(caixa_.FPecas) >
            valorCampo(v, QStringLiteral("QUANTIDADE_PC_RESTANTE")).toFloat())
            campos.vERRO = erros::ERROR_0017;
    }

    // From the lot separation to the production-log row, the turn's writes are one
    // transaction. The pre-label's row is locked until the booking commits: a second
    // station that read the same box waits there, then finds it booked (C5 again). Without
    // the lock both pass the first check and both book. Lock and check travel with BEGIN.
    db::Batch inicio(q_.conexao());
    db::Query reserva(q_.conexao()), usada(q_.conexao());
    if (campos.vERRO.isEmpty()) {
        const double preEtiqueta = numeroCampo(caixa_.FNumeroCaixa);
        reserva.setSql(database::statementSql(QStringLiteral("ReservaPreEtiqueta")));
        reserva.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
        usada.setSql(database::statementSql(QStringLiteral("CaixaJaUtilizada")));
        usada.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(preEtiqueta);
        inicio.open(reserva);
        inicio.open(usada);
    }
    transacao.emplace(q_.conexao(), inicio);
    inicio.run();
    if (campos.vERRO.isEmpty() && !usada.eof())
        campos.vERRO = erros::ERROR_0005;
    contexto_.Monitoragem(S("Inicio Processo se utiliza exportação EUA"));
    if (campos.vERRO.isEmpty() && separacao_)
        separacao_->executar(caixa_, campos);
    contexto_.Monitoragem(S("Fim Processo se utiliza exportação EUA"));
    if (!campos.vERRO.isEmpty())
        return false;

    gravarCaixa(campos, *transacao);
    transacao.reset();

    contexto_.Monitoragem(S("Entrando na Rotina Impressão"));
    if (etiquetas_)
        etiquetas_->RotinaImpressao(1, caixa_.numero_caixa, caixa_, campos);
    contexto_.Monitoragem(S("Saiu da Rotina Impressão"));
    return true;
}

void CicloProducao::verificarPreEtiqueta(CamposLeitura& campos) {
    contexto_.Monitoragem(S("Valida se existe a pré etiqueta e adiquire a linha de produção"));
    contexto_.Monitoragem(S("FNumeroCaixa: ") + caixa_.FNumeroCaixa);
    const auto& encontrada = campos.preEtiquetaEncontrada;
    if (encontrada && encontrada->id_pre_etiqueta == numeroCampo(caixa_.FNumeroCaixa)) {
        // Found by the line input when the box came in, its line row still current.
        caixa_.vEmpresa = encontrada->codigo_empresa;
        contexto_.Monitoragem(S("vLinhaProducao: ") + QString::number(campos.vLinhaProducao));
        contexto_.Monitoragem(S("vEmpresa: ") + platform::floatToStr(caixa_.vEmpresa));
        if (encontrada->amostraPendente)
            campos.vERRO = erros::ERROR_0018;
        return;
    }
    db::Query& aux = q_.Q_Aux;
    aux.close();
    aux.setSql(database::statementSql(QStringLiteral("PreEtiquetaLinhaProducao")));
    aux.paramByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(numeroCampo(caixa_.FNumeroCaixa));
    aux.open();
    if (aux.eof()) {
        aux.close();
        campos.vERRO = erros::ERROR_0004;
        return;
    }
    campos.vLinhaProducao =
        qint32(aux.fieldByName(QStringLiteral("id_linha_producao")).asInteger());
    caixa_.vEmpresa = aux.fieldByName(QStringLiteral("codigo_empresa")).asFloat();
    const bool amostraPendente = aux.fieldByName(QStringLiteral("amostra")).asString() == u"S" &&
                                 aux.fieldByName(QStringLiteral("data_coleta_amostra")).isNull();
    aux.close();
    contexto_.Monitoragem(S("vLinhaProducao: ") + QString::number(campos.vLinhaProducao));
    contexto_.Monitoragem(S("vEmpresa: ") + platform::floatToStr(caixa_.vEmpresa));

    db::Query& linha = q_.Q_LinhaProducao;
    if (!linhaLidaNestaExecucao(linha, campos.vLinhaProducao)) {
        linha.close();
        linha.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(campos.vLinhaProducao);
        linha.open();
    }
    if (!linha.eof())
        campos.vImprimiEtiquetaErro =
            qint32(linha.fieldByName(QStringLiteral("imprime_etiqueta_erro")).asInteger());
    else
        campos.vERRO = erros::ERROR_0014;
    // An uncollected sample is reported even on a line that is not an active automated one.
    if (amostraPendente)
        campos.vERRO = erros::ERROR_0018;
}

void CicloProducao::verificarPeso(CamposLeitura& campos) {
    const rules::LeituraCaixa& leitura = campos.FRetorno;
    caixa_.FTemperatura = leitura.temperatura;
    caixa_.FTipoLinha = leitura.tipoLinha;
    caixa_.FPeso = leitura.peso;
    campos.Peso_Gravar = leitura.gramas ? arredondarPeso(*leitura.gramas / 1000) : 0;
    if (campos.Peso_Gravar <= 0)
        campos.vERRO = erros::ERROR_0002;
}

void CicloProducao::definirOrigemEAlmoxarifado() {
    caixa_.Operacao = valorCampo(q_.Q_LinhaProducao, QStringLiteral("tipo_processo")).toString();
    caixa_.v_origem = caixa_.Operacao;
    if (caixa_.v_origem == u"D")
        caixa_.Origem = QStringLiteral("P");
    else if (caixa_.v_origem == u"E" || caixa_.v_origem == u"M" || caixa_.v_origem == u"I" ||
             caixa_.v_origem == u"T")
        caixa_.Origem = caixa_.v_origem;

    almoxarifadoDaOrdem_ = false;
    const db::Variant daLinha =
        valorCampo(q_.Q_LinhaProducao, QStringLiteral("codigo_almoxarifado_producao"));
    if (janela_.almoxarifado_processo > 0)
        caixa_.codigo_almoxarifado = janela_.almoxarifado_processo;
    else if (!daLinha.isNull())
        caixa_.codigo_almoxarifado = daLinha;
    else if (q_.Q_OrdemProducao.active() && !q_.Q_OrdemProducao.eof())
        caixa_.codigo_almoxarifado =
            valorCampo(q_.Q_OrdemProducao, QStringLiteral("codigo_almoxarifado"));
    else
        almoxarifadoDaOrdem_ = true;
}

// The booking of an accepted box, inside the turn's transaction.
void CicloProducao::gravarCaixa(CamposLeitura& campos, db::Transaction& transacao) {
    db::Connection& conexao = q_.conexao();
    // The keys of the entry lot and of the production-log row, drawn together.
    db::Query& aux = q_.Q_Aux;
    aux.close();
    aux.setSql(database::statementSql(QStringLiteral("ProximoLoteEntrada")));
    db::Query chave(q_.conexao());
    prepararChaveProducaoAutomatica(chave);
    db::Batch chaves(conexao);
    chaves.open(aux);
    chaves.open(chave);
    chaves.run();
    campos.vIdLoteEntrada = aux.fieldByName(QStringLiteral("id_lote_entrada")).asFloat();
    aux.close();

    // The movement type's species is the plant's configuration: read once per run.
    if (!especieMovimento_ || especieMovimento_->first != janela_.producao)
        especieMovimento_.emplace(
            janela_.producao,
            library::BuscaValorCampo(q_.conexao(), QStringLiteral("NORVA_MAT.TIPO_MOVIMENTACAO"),
                                     QStringLiteral("CODIGO_ESPECIE"),
                                     QStringLiteral("CODIGO_TIPO_MOVIMENTACAO"), janela_.producao)
                .toString());
    caixa_.v_especieMovimento = especieMovimento_->second;

    contexto_.Monitoragem(S("Gerando Numero Caixa"));
    rules::RegraNumeroCaixa regra;
    regra.conexao = &q_.conexao();
    regra.configuracaoDaExecucao = &configuracaoNumeroCaixa_;
    caixa_.numero_caixa = rules::gerarNumeroCaixa(campos.vLinhaProducao, regra).numero;
    contexto_.Monitoragem(S("Gerado Numero Caixa:") + caixa_.numero_caixa);

    contexto_.Monitoragem(S("Gerando Lote Entrada"));
    db::Query& ins = q_.Q_InsereLoteEntrada;
    const db::Query& detalhes = q_.Q_DetalhesProduto;
    const auto p = [&](const char* nome) -> db::Param& { return ins.paramByName(S(nome)); };
    const auto data = [](db::Param& param, const db::Variant& valor, bool comHora) {
        if (valor.isNull())
            param.clear();
        else if (comHora)
            param.setAsDateTime(valor.toDateTime());
        else
            param.setAsDate(valor.toDate());
    };
    ins.close();
    p("id_lote_entrada").setAsFloat(campos.vIdLoteEntrada);
    p("numero_caixa").setAsString(caixa_.numero_caixa);
    data(p("data_producao"), campos.data_producao, true);
    p("sequencial_produto").setAsFloat(numeroObrigatorio(caixa_.FSequencialProduto));
    p("peso").setAsFloat(campos.Peso_Gravar);
    p("tipo_movimento").setAsFloat(janela_.producao.toFloat());
    p("especie_movimento").setAsString(caixa_.v_especieMovimento);
    data(p("data_validade"), caixa_.data_Validade, true);
    p("quantidade").setAsFloat(numeroCampo(caixa_.FPecas));
    p("tipo_embalagem").setAsString(QStringLiteral("1"));
    p("tara_total").setAsFloat(caixa_.p_tara);
    p("reprocessamento").setAsInteger(caixa_.reprocessa ? 1 : 0);
    p("reimpressao").setAsInteger(caixa_.reimpressao ? 1 : 0);
    p("codigo_almoxarifado").setValue(caixa_.codigo_almoxarifado);
    p("tara_embalagem").setAsFloat(caixa_.tara_embalagem);
    p("tara_caixa").setAsFloat(caixa_.peso_embalagem_externa);
    p("data_etiqueta").setAsDateTime(platform::fromDayCount(agora()));
    p("id_idioma").setAsFloat(caixa_.idioma != 0 ? caixa_.idioma : caixa_.idioma_padrao);
    data(p("data_impressa"), caixa_.data_impressa, true);
    p("sexo").setAsString(caixa_.sexo);
    p("origem").setAsString(caixa_.Origem);
    p("nome_terminal").setAsString(contexto_.nomeEstacao());
    p("id_tabela_pcp")
        .setValue(q_.Q_DetalhesProduto.paramByName(QStringLiteral("ORDEM_PRODUCAO")).value());
    p("id_item_tabela_pcp")
        .setValue(q_.Q_DetalhesProduto.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).value());
    p("id_parametro_lote").setAsFloat(caixa_.parametro_lote);
    p("id_linha_producao").setAsFloat(campos.vLinhaProducao);
    p("codigo_sif").setValue(janela_.sif);
    p("id_ordem_venda").setValue(valorCampo(detalhes, QStringLiteral("id_ordem_venda")));
    data(p("data_abate"), caixa_.data_abate, false);
    p("peso_padrao_real").setAsFloat(caixa_.vPesoPadraoReal);
    p("id_processo").setAsFloat(caixa_.vIdProcesso);
    // The item's quantity is read after the entry lot is written, in its round trip.
    db::Batch lote(conexao);
    lote.execSql(ins);
    db::Query quantidade(q_.conexao());
    const bool verificaQuantidade = campos.equipamento() != TipoEquipamento::Asuan;
    if (verificaQuantidade) {
        prepararQuantidadeProduzida(quantidade);
        lote.open(quantidade);
    }
    lote.run();
    contexto_.Monitoragem(S("Lote Entrada Gerado"));

    if (verificaQuantidade)
        concluirItemProduzido(quantidade);

    contexto_.Monitoragem(S("Gerando Producao Automatizada"));
    LinhaProducaoAutomatica linha;
    linha.id_pre_etiqueta = numeroCampo(caixa_.FNumeroCaixa);
    linha.id_lote_entrada = campos.vIdLoteEntrada;
    linha.data_producao = campos.data_producao.isNull()
                              ? db::Variant()
                              : db::Variant(campos.data_producao.toString());
    linha.id_linha_producao = campos.vLinhaProducao;
    linha.string_plc = campos.FRetorno.texto;
    linha.mensagem_erro = kGeradoLoteEntrada;
    linha.id_tabela_pcp = campos.numero_op;
    prepararProducaoAutomatica(q_, chaveProducaoAutomatica(chave), linha);
    db::Batch fim(conexao);
    fim.execSql(q_.Q_InsereProducao_Automatica);
    transacao.commit(fim);
    contexto_.Monitoragem(S("Producao Automatizada Gerado"));
}

// The production-log row of a rejected box; returns its key as text.
QString CicloProducao::rejeitarCaixa(CamposLeitura& campos, double chave,
                                     db::Transaction& transacao) {
    contexto_.Monitoragem(S("Processo de ERRO"));
    LinhaProducaoAutomatica linha;
    linha.id_linha_producao =
        campos.vLinhaProducao == 0 ? db::Variant() : db::Variant(campos.vLinhaProducao);
    linha.string_plc = campos.FRetorno.texto;
    linha.id_tabela_pcp =
        campos.numero_op.isEmpty() ? db::Variant() : db::Variant(campos.numero_op);
    linha.mensagem_erro = campos.vERRO;
    const auto preEtiqueta = platform::strToFloat(caixa_.FNumeroCaixa);
    if (preEtiqueta && campos.vERRO != erros::ERROR_0004)
        linha.id_pre_etiqueta = platform::floatToStr(*preEtiqueta);
    if (campos.vIdLoteEntrada > 0)
        linha.id_lote_entrada = platform::floatToStr(campos.vIdLoteEntrada);
    if (!campos.data_producao.isNull())
        linha.data_producao = campos.data_producao.toString();
    contexto_.Monitoragem(S("Gerando Producao Automatica"));
    prepararProducaoAutomatica(q_, chave, linha);
    db::Batch fim(q_.conexao());
    fim.execSql(q_.Q_InsereProducao_Automatica);
    transacao.commit(fim);
    contexto_.Monitoragem(S("Producao Automatica Gerado"));
    return platform::floatToStr(chave);
}

} // namespace station
