/*
 * Runs one production line from a console by driving the station controller from a local event
 * loop. The context is filled first with the line, the workstation's parameters and the production
 * date; then the day's counts are read, the controller's signals are connected to the output, and
 * the line is started. Box results update the counts before they are written. The loop ends on a
 * stop signal, with status 0, or when the controller stays stopped, with status 1. The local
 * objects depend on their order of declaration, because the controller's slots refer to the counts
 * and the output.
 */
#include "headless/estacao_sem_janela.h"

#include "headless/notificador_servico.h"
#include "headless/saida_console.h"
#include "headless/sinal_parada.h"
#include "library/database_functions.h"
#include "library/servicos.h"
#include "platform/os/format_settings.h"
#include "station/acompanhamento/contagem_caixas.h"
#include "station/acompanhamento/diario.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_thread_leitura.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>

namespace headless {

namespace {

using platform::log::Nivel;

QString resumoDoDia(const station::ContagemCaixas& contagem) {
    return QStringLiteral("Caixas do dia %1: %2 registradas, %3 rejeitadas")
        .arg(contagem.dia().toString(QStringLiteral("dd/MM/yyyy")))
        .arg(contagem.totaisDia().registradas)
        .arg(contagem.totaisDia().rejeitadas);
}

// A box the station failed on, rather than one the rules turned away, is worth a look.
Nivel nivelCaixa(const station::ResultadoCaixa& caixa) {
    // Only the prefix counts: 9901 gives Aviso, while 0199 gives Informacao.
    return caixa.codigo.startsWith(QStringLiteral("99")) ? Nivel::Aviso : Nivel::Informacao;
}

// The services' sink of operator messages while the station runs; the previous one comes
// back.
class MensagensNaSaida {
public:
    // definirMensagens installs the new sink and returns the one it replaces, which the destructor
    // puts back on every way out of the scope, early returns and exceptions included.
    MensagensNaSaida(library::Servicos& servicos, SaidaConsole& saida)
        : servicos_(servicos)
        , anterior_(servicos.definirMensagens(&saida)) {}
    ~MensagensNaSaida() { servicos_.definirMensagens(anterior_); }
    // A copy would put the previous sink back a second time, when the first of the two was
    // destroyed.
    MensagensNaSaida(const MensagensNaSaida&) = delete;
    MensagensNaSaida& operator=(const MensagensNaSaida&) = delete;

private:
    library::Servicos& servicos_;
    platform::OperatorMessages* anterior_;
};

} // namespace

int executarEstacaoSemJanela(library::Servicos& servicos, const OpcoesSemJanela& opcoes,
                             SaidaConsole& saida, station::FabricaCorpoLeitura fabrica) {
    // Declared first and so destroyed last: messages raised while the controller is being torn
    // down still reach saida.
    MensagensNaSaida mensagens(servicos, saida);
    auto ctx = std::make_shared<station::StationContext>(servicos);
    const NotificadorServico servico;
    ctx->definirSinalDeVida([&servico] { servico.vivo(); }, servico.intervaloVigia());
    ctx->monitorando = opcoes.monitorar;
    ctx->reiniciarAutomaticamente = opcoes.reiniciar;
    // No receiver object is given, so the lambda runs directly in the thread that emits the
    // signal, unlike the connections below that name the controller.
    QObject::connect(ctx.get(), &station::StationContext::linhaMonitorada,
                     [&saida](const QString& linha) {
                         saida.linha(QStringLiteral("monitor ") + linha, Nivel::Depuracao,
                                     QStringLiteral("monitor"));
                     });
    // The progress texts change twice per box: only the monitor log wants them.
    if (opcoes.monitorar)
        QObject::connect(ctx.get(), &station::StationContext::progressoAlterado,
                         [&saida](const QString& texto) {
                             saida.linha(QStringLiteral("progresso: ") + texto, Nivel::Depuracao,
                                         QStringLiteral("progress"));
                         });

    const QString estacao = opcoes.estacao.isEmpty() ? library::NomeEstacao() : opcoes.estacao;
    ctx->setNomeEstacao(estacao);
    // The lines must be opened before escolherLinha can look for the id among them. The company
    // code that abrirParametros needs comes from the chosen line, so that call has to follow both.
    station::abrirLinhas(*ctx);
    if (!station::escolherLinha(*ctx, opcoes.idLinhaProducao)) {
        saida.linha(QStringLiteral("[erro] Linha de produção %1 não encontrada entre as linhas "
                                   "automatizadas ativas que esta sessão pode operar.")
                        .arg(opcoes.idLinhaProducao, 0, 'f', 0),
                    Nivel::Erro);
        return 2;
    }
    const station::LinhaAtual linha = ctx->linhaAtual();
    station::abrirParametros(*ctx, linha.codigo_empresa, estacao);
    // A valid date from the caller wins; otherwise the day is taken from the database server's
    // clock, not from this computer's.
    const QDate data =
        opcoes.data.isValid()
            ? opcoes.data
            : platform::fromDayCount(library::DataHoraServidor(servicos.conexao())).date();
    saida.linha(QStringLiteral("Estação %1, linha %2 - %3, equipamento %4, data de produção %5")
                    .arg(estacao)
                    .arg(linha.id_linha_producao, 0, 'f', 0)
                    .arg(linha.descricao, linha.fornecedor_esteira_automat,
                         data.toString(QStringLiteral("dd/MM/yyyy"))));

    // The day's counts are read once; from here on each box's result adds to them.
    station::ContagemCaixas contagem(station::iniciosTurno(servicos.configuracao().shifts));
    // A failure to read the counts is written but does not keep the line from starting; later
    // boxes then add to whatever contagem holds.
    try {
        station::lerContagemDia(servicos.conexao(), contagem, data, linha.id_linha_producao,
                                servicos.agora());
        saida.linha(resumoDoDia(contagem));
    } catch (const std::exception& e) {
        saida.linha(QStringLiteral("[erro] ") + QString::fromUtf8(e.what()), Nivel::Erro);
    }

    // An empty fabrica selects the reading thread built on the installation's own services; a
    // caller that passes one replaces that thread's body.
    station::ControladorEstacao controlador(
        ctx, fabrica ? std::move(fabrica)
                     : station::fabricaThreadLeitura(station::servicosDaInstalacao(servicos)));
    // Naming the controller as receiver makes the slot run in the controller's thread and ends the
    // connection when the controller is destroyed.
    QObject::connect(&controlador, &station::ControladorEstacao::caixaConcluida, &controlador,
                     [&saida, &contagem](const station::ResultadoCaixa& caixa) {
                         // Counted before the text and the JSON are built, so that the counts
                         // written with a box already include it.
                         contagem.registrar(caixa);
                         saida.registro(station::textoCaixa(caixa, &contagem),
                                        station::jsonCaixa(caixa, &contagem), nivelCaixa(caixa));
                     });
    QObject::connect(&controlador, &station::ControladorEstacao::eventoEstacao, &controlador,
                     [&saida](const station::EventoEstacao& evento) {
                         saida.registro(station::textoEvento(evento), station::jsonEvento(evento),
                                        station::eventoDeAviso(evento) ? Nivel::Aviso
                                                                       : Nivel::Informacao);
                     });

    QEventLoop laco;
    int codigo = 0;
    bool parandoPorSinal = false;
    SinalParada sinal;
    // The flag is set before parar, so that the check which follows the stop finds it true.
    // Without it a requested stop would be written as an error and codigo would become 1.
    QObject::connect(&sinal, &SinalParada::recebido, &controlador, [&](int numero) {
        saida.linha(QStringLiteral("Sinal %1 recebido: parando a estação.").arg(numero));
        servico.parando(QStringLiteral("Parando a estação."));
        parandoPorSinal = true;
        controlador.parar(QStringLiteral("sinal %1").arg(numero));
        laco.quit();
    });
    // A restart stops and starts at once; only a stop that lasts ends the service.
    QObject::connect(&controlador, &station::ControladorEstacao::estadoAlterado, &controlador,
                     [&](bool executando) {
                         if (executando)
                             return;
                         // The zero timer puts the check off until control is back in the event
                         // loop. If the controller reports false and then true within one call,
                         // the check finds it running again and does nothing.
                         QTimer::singleShot(0, &controlador, [&] {
                             if (controlador.executando() || parandoPorSinal)
                                 return;
                             const QString motivo = ctx->motivoFalha();
                             saida.linha(motivo.isEmpty()
                                             ? QStringLiteral("[erro] A estação parou.")
                                             : QStringLiteral("[erro] A estação parou: ") + motivo,
                                         Nivel::Erro);
                             codigo = 1;
                             laco.quit();
                         });
                     });

    // A start can fail in two ways, by an exception or by returning with the controller not
    // running. Both give 1 before the event loop is entered.
    try {
        controlador.btnInicioClick();
    } catch (const std::exception& e) {
        saida.linha(QStringLiteral("[erro] ") + QString::fromUtf8(e.what()), Nivel::Erro);
        return 1;
    }
    if (!controlador.executando()) {
        saida.linha(QStringLiteral("[erro] A estação não pôde iniciar."), Nivel::Erro);
        return 1;
    }
    // Between runs (the wait before an automatic restart) no reading thread exists to give
    // signs of life; the main thread gives them until the next run starts.
    QTimer entreExecucoes;
    // An interval of zero means that no signs of life are wanted, so the timer is never started.
    if (servico.intervaloVigia().count() > 0) {
        QObject::connect(&entreExecucoes, &QTimer::timeout, &controlador, [&] {
            // Silent during a run: a sign given from the main thread would hide a reading thread
            // that has stalled.
            if (!controlador.executando())
                servico.vivo();
        });
        entreExecucoes.start(servico.intervaloVigia());
    }
    // The devices are open and the reading thread runs.
    servico.pronto(QStringLiteral("Linha %1 em operação").arg(linha.id_linha_producao, 0, 'f', 0));
    // Blocks until the signal slot or the stop check calls quit; codigo is still 0 unless the stop
    // check set it to 1.
    laco.exec();
    // The controller goes now: devices closed, every run joined.
    return codigo;
}

} // namespace headless
