#include "station/thread/t_thread_leitura.h"

#include "platform/db/error.h"
#include "platform/os/thread_handoff.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/processador_turno.h"
#include "station/ciclo/producao_automatica.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/fabrica_equipamentos.h"
#include "station/log_categories.h"
#include "station/station_context.h"
#include "station/thread/fabrica_entradas.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace station {

namespace {
const QString kTodas = QStringLiteral("TODAS");
// How long the row of the box that ended a run waits for the database to come back, and
// how often it tries: a standby is promoted within seconds to a minute.
constexpr std::chrono::seconds kEsperaRegistroFalha{60};
constexpr std::chrono::seconds kIntervaloRegistroFalha{1};

// A number field of a reading as the cycle records it: digits converted to a number and
// back ("0000000123" gives "123"); null when it is empty or not a whole number.
db::Variant numeroComoTexto(const QString& texto) {
    bool ok = false;
    const qulonglong valor = texto.trimmed().toULongLong(&ok);
    if (!ok)
        return db::Variant();
    return db::Variant(QString::number(valor));
}
} // namespace

TThreadLeitura::TThreadLeitura(std::shared_ptr<StationContext> contexto,
                               const ServicosLeitura& servicos)
    : contexto_(std::move(contexto))
    , consultas_(contexto_->conexao()) {
    StationContext& ctx = *contexto_;
    const LinhaAtual linha = ctx.linhaAtual();
    if (!linha.existe)
        throw std::runtime_error("Nenhuma linha de produção escolhida.");
    campos_.vEsteira = linha.fornecedor_esteira_automat;
    idLinhaEstacao_ = linha.id_linha_producao;
    campos_.vImprimiEtiquetaErro = qint32(linha.imprime_etiqueta_erro.toInteger());
    if (!servicos.processador)
        throw std::runtime_error("As regras de produção da estação não estão disponíveis.");
    processador_ = servicos.processador(ctx, consultas_);

    OrigemEquipamento origem{ctx, consultas_, campos_};
    // The conveyor finds its controller through the OPC set-up; the other kinds through
    // the line's record.
    if (campos_.equipamento() != TipoEquipamento::Asuan)
        VerificarPerifericos(origem);
    entrada_ = servicos.equipamentos.criar(campos_.equipamento(), origem);
}

TThreadLeitura::~TThreadLeitura() {
    // The run goes in the main thread, while the templates its devices were copied from
    // still exist; the closing its exit queued may only run later (or never, when the
    // station itself goes next), and must then find nothing left to close.
    if (entrada_)
        entrada_->Desconectar();
}

void TThreadLeitura::VerificarPerifericos(OrigemEquipamento& origem) {
    StationContext& ctx = *contexto_;
    const LinhaAtual linha = ctx.linhaAtual();
    db::Query& q = consultas_.Q_LinhaProducao;
    q.close();
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linha.id_linha_producao);
    q.open();

    origem.host = q.fieldByName(QStringLiteral("host_automatizacao")).asString();
    db::Variant porta = q.fieldByName(QStringLiteral("port_automatizacao")).value();
    ctx.comConsultas([&](ConsultasJanela& c) {
        if (c.Q_Parametros.active() && !c.Q_Parametros.eof())
            vHabilitado_UE =
                c.Q_Parametros.fieldByName(QStringLiteral("Habilitado_UE")).asFloat() == 1;
        // The pseudo-line of every line runs as the plant's "Aplipack" line when it has one.
        if (linha.descricao == kTodas && linha.id_linha_producao == 0) {
            db::Query& todas = c.Q_ValidaTodasLinhasAplipack;
            if (!todas.active())
                todas.open();
            todas.first();
            if (!todas.eof()) {
                campos_.vEsteira = nomeFornecedor(TipoEquipamento::Aplipack);
                origem.host = todas.fieldByName(QStringLiteral("host_automatizacao")).asString();
                porta = todas.fieldByName(QStringLiteral("port_automatizacao")).value();
            }
        }
    });
    origem.porta = int(porta.toInteger());
}

void TThreadLeitura::ZeraVariaveisThread() {
    contexto_->limpar(&Recepcao::vRetornoComPortLeitor);
    contexto_->limpar(&Recepcao::vRetornoComPortBalanca);
    campos_.vERRO.clear();
    campos_.FRetorno = {};
    campos_.preEtiquetaEncontrada.reset();
    campos_.numero_op.clear();
    campos_.data_producao = db::Variant();
    campos_.vIdLoteEntrada = 0;
    processador_->ZeraVariaveis();
}

void TThreadLeitura::setUtilizaRendimento(const db::Variant& valor) {
    processador_->setUtilizaRendimento(valor);
}

void TThreadLeitura::setIdioma(double idioma) {
    processador_->setIdioma(idioma);
}

void TThreadLeitura::DesconectarThread() {
    // A box being weighed, booked or labelled must still get its row and its answer: the
    // turn is cut short at its waits and the devices close when the run returns.
    InterromperTurno();
}

void TThreadLeitura::EscreverItem(int numero, const QString& texto) {
    if (entrada_)
        entrada_->EscreverItem(numero, texto);
}

void TThreadLeitura::noThreadPrincipal(std::function<void(EntradaLinha&)> chamada) {
    std::shared_ptr<EntradaLinha> entrada = entrada_;
    if (!entrada)
        return;
    platform::callInThreadOf(
        contexto_.get(), [entrada, chamada = std::move(chamada)] { chamada(*entrada); },
        Qt::QueuedConnection);
}

void TThreadLeitura::Aguardando() {
    noThreadPrincipal([](EntradaLinha& e) { e.Aguardando(); });
}

void TThreadLeitura::Sincronizar() {
    noThreadPrincipal([](EntradaLinha& e) { e.Sincronizar(); });
}

void TThreadLeitura::ExecutaBotaoAtualizar() {
    contexto_->solicitarAtualizacao();
}

void TThreadLeitura::Execute(std::stop_token parada) {
    StationContext& ctx = *contexto_;
    ctx.limparMonitoragem();
    ctx.Monitoragem(QStringLiteral("Inicio Processo - Execute "));
    Aguardando();
    campos_.FStringAnterior.clear();
    ctx.Monitoragem(QStringLiteral("Inicia While Inicial"));
    try {
        // After a stop request the boxes that had already arrived are still handled, one
        // turn each; the run ends at the first turn that finds none.
        for (;;) {
            ctx.sinalDeVida();
            const bool houveCaixa = turno(parada);
            if (parada.stop_requested() && !houveCaixa)
                break;
        }
    } catch (const std::exception& e) {
        registrarFalha(QString::fromUtf8(e.what()), parada);
    } catch (...) {
        registrarFalha(QStringLiteral("falha desconhecida"), parada);
    }
    fecharDispositivos();
}

bool TThreadLeitura::turno(std::stop_token parada) {
    StationContext& ctx = *contexto_;
    ctx.Monitoragem(QStringLiteral("ZeraVariaveisThread"));
    ZeraVariaveisThread();
    try {
        campos_.FRetorno = entrada_->LeituraEquipamento(parada, campos_);
    } catch (const db::SessionLost&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever the equipment handed in that the acquisition could not take is this
        // box's trouble: it is rejected with the reason, and the run goes on.
        campos_.FRetorno = {};
        campos_.vERRO = erros::ERROR_9999 + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (!campos_.FRetorno.vazia()) {
        ctx.Monitoragem(QStringLiteral("Valor Retorno GetValue(PLC) valido: ") +
                        campos_.FRetorno.texto);
        Sincronizar();
        if (campos_.equipamento() == TipoEquipamento::Asuan)
            campos_.FStringAnterior = campos_.FRetorno.texto;
        ctx.Monitoragem(QStringLiteral("Alimento String Anterior: ") + campos_.FStringAnterior);
    } else if (campos_.equipamento() == TipoEquipamento::Asuan &&
               campos_.vERRO == erros::ERROR_9997) {
        // A box whose data items are unreadable is still taken off the conveyor: left
        // there, it would be read, and rejected with another row, at every poll.
        Sincronizar();
    }
    if (campos_.FRetorno.vazia() && campos_.vERRO.isEmpty())
        return false;

    ResultadoTurno resultado = processador_->processar(campos_);
    publicarCaixa(completarResultado(resultado.caixa));
    if (campos_.equipamento() == TipoEquipamento::Torfresma) {
        if (resultado.aceita)
            entrada_->ResponderControlador(QStringLiteral("200: Transação OK"));
        if (!resultado.erro.isEmpty())
            entrada_->ResponderControlador(QStringLiteral("400: ") + resultado.erro);
    }
    if (resultado.aceita)
        ctx.caixaRegistrada();
    Aguardando();
    ExecutaBotaoAtualizar();
    ctx.Monitoragem(QStringLiteral("Refresh Atualiza Tela"));
    return true;
}

ResultadoCaixa& TThreadLeitura::completarResultado(ResultadoCaixa& resultado) const {
    if (resultado.idLinhaProducao == 0)
        resultado.idLinhaProducao =
            campos_.vLinhaProducao != 0 ? campos_.vLinhaProducao : idLinhaEstacao_;
    if (!resultado.quando.isValid())
        resultado.quando = QDateTime::currentDateTime();
    return resultado;
}

void TThreadLeitura::InterromperTurno() {
    campos_.interrompido = true;
    contexto_->acordarEsperas();
}

void TThreadLeitura::registrarFalha(const QString& motivo, std::stop_token parada) {
    StationContext& ctx = *contexto_;
    qCCritical(lcCycle).noquote() << "production cycle ended by:" << motivo;
    ctx.vErroThread = true;
    ctx.vReiniciaThread = ctx.reiniciarAutomaticamente.load();
    ctx.registrarMotivoFalha(motivo);
    ctx.Monitoragem(QStringLiteral("Processo interrompido por falha: ") + motivo);
    // The row says what ended the run: the box's own error, else the failure itself.
    const QString mensagem =
        campos_.vERRO.isEmpty() ? erros::ERROR_9999 + QStringLiteral(": ") + motivo : campos_.vERRO;
    LinhaProducaoAutomatica linha;
    linha.id_linha_producao = db::Variant(double(campos_.vLinhaProducao));
    linha.string_plc = db::Variant(campos_.FRetorno.texto);
    linha.mensagem_erro = db::Variant(mensagem);
    linha.id_pre_etiqueta = numeroComoTexto(campos_.FRetorno.preEtiqueta);
    if (!campos_.numero_op.isEmpty())
        linha.id_tabela_pcp = db::Variant(campos_.numero_op);
    if (campos_.vIdLoteEntrada > 0)
        linha.id_lote_entrada = db::Variant(QString::number(qint64(campos_.vIdLoteEntrada)));
    if (!campos_.data_producao.isNull())
        linha.data_producao = db::Variant(campos_.data_producao.toString());
    // A server that fails over to its standby takes a while to be back: the box's row waits
    // for the renewed session (each try renews it), so that the box is not left without
    // one, and the controller hears of the box only after that.
    const auto prazo = StationContext::Relogio::now() + kEsperaRegistroFalha;
    for (;;) {
        try {
            gravarProducaoAutomatica(consultas_, linha);
            ResultadoCaixa caixa;
            caixa.texto = mensagem;
            caixa.codigo = codigoDaMensagem(mensagem);
            caixa.preEtiqueta =
                linha.id_pre_etiqueta.isNull() ? QString() : linha.id_pre_etiqueta.toString();
            publicarCaixa(completarResultado(caixa));
            break;
        } catch (const db::SessionLost& e) {
            const auto agora = StationContext::Relogio::now();
            if (agora >= prazo || campos_.interrompido || parada.stop_requested()) {
                falhaSemRegistro(e);
                break;
            }
            ctx.Monitoragem(QStringLiteral("Aguardando o banco de dados para registrar a falha: ") +
                            QString::fromUtf8(e.what()));
            ctx.aguardarRecepcaoAte(
                parada, std::min(agora + kIntervaloRegistroFalha, prazo),
                [this](const Recepcao&) { return campos_.interrompido.load(); });
        } catch (const std::exception& e) {
            falhaSemRegistro(e);
            break;
        }
    }
    // The controller that sent the box in progress hears what became of it.
    if (campos_.equipamento() == TipoEquipamento::Torfresma && !campos_.FRetorno.vazia() &&
        entrada_)
        entrada_->ResponderControlador(QStringLiteral("400: ") + mensagem);
    ExecutaBotaoAtualizar();
}

void TThreadLeitura::falhaSemRegistro(const std::exception& e) {
    // The database itself may be what failed: the monitor line stays the record.
    qCCritical(lcCycle).noquote() << "failure row not written:" << e.what();
    contexto_->Monitoragem(QStringLiteral("Falha ao registrar o erro: ") +
                           QString::fromUtf8(e.what()));
}

void TThreadLeitura::fecharDispositivos() {
    campos_.pesagemAtiva = false;
    // The devices live in the main thread; closing is idempotent, so a stop that already
    // closed them costs nothing.
    // A run interrupted (a stop, a closing) closes everything; one that ends for a restart
    // or after a failure may leave the controller's connections to the next run.
    if (campos_.interrompido)
        noThreadPrincipal([](EntradaLinha& e) { e.Desconectar(); });
    else
        noThreadPrincipal([](EntradaLinha& e) { e.Suspender(); });
}

} // namespace station
