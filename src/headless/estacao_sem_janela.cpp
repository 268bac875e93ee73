#include "headless/estacao_sem_janela.h"

#include "database/statement_catalog.h"
#include "headless/notificador_servico.h"
#include "headless/saida_console.h"
#include "headless/sinal_parada.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/os/format_settings.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_thread_leitura.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>

namespace headless {

namespace {

const QString kGerado = QStringLiteral("Gerado Lote Entrada");

// What the window's grid shows, in one line: the boxes of the day on the line.
QString resumoDoDia(const QDate& data, double idLinha) {
    db::Query q;
    q.setDatabaseName(QString(db::kBaseSuite));
    q.setSql(database::statementSql(QStringLiteral("MainTable")));
    q.paramByName(QStringLiteral("data_criacao")).setAsDate(data);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinha);
    q.open();
    int registradas = 0;
    int rejeitadas = 0;
    for (q.first(); !q.eof(); q.next()) {
        if (q.fieldByName(QStringLiteral("mensagem")).asString() == kGerado)
            ++registradas;
        else
            ++rejeitadas;
    }
    return QStringLiteral("Caixas do dia %1: %2 registradas, %3 rejeitadas")
        .arg(data.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(registradas)
        .arg(rejeitadas);
}

// The sink of operator messages while the station runs; the previous one comes back.
class MensagensNaSaida {
public:
    explicit MensagensNaSaida(SaidaConsole& saida)
        : anterior_(platform::setOperatorMessages(&saida)) {}
    ~MensagensNaSaida() { platform::setOperatorMessages(anterior_); }
    MensagensNaSaida(const MensagensNaSaida&) = delete;
    MensagensNaSaida& operator=(const MensagensNaSaida&) = delete;

private:
    platform::OperatorMessages* anterior_;
};

} // namespace

int executarEstacaoSemJanela(const OpcoesSemJanela& opcoes, SaidaConsole& saida,
                             station::FabricaCorpoLeitura fabrica) {
    MensagensNaSaida mensagens(saida);
    auto ctx = std::make_shared<station::StationContext>();
    const NotificadorServico servico;
    ctx->definirSinalDeVida([&servico] { servico.vivo(); }, servico.intervaloVigia());
    ctx->monitorando = opcoes.monitorar;
    ctx->reiniciarAutomaticamente = opcoes.reiniciar;
    QObject::connect(
        ctx.get(), &station::StationContext::linhaMonitorada,
        [&saida](const QString& linha) { saida.linha(QStringLiteral("monitor ") + linha); });
    QObject::connect(
        ctx.get(), &station::StationContext::progressoAlterado,
        [&saida](const QString& texto) { saida.linha(QStringLiteral("progresso: ") + texto); });

    const QString estacao = opcoes.estacao.isEmpty() ? library::NomeEstacao() : opcoes.estacao;
    ctx->setNomeEstacao(estacao);
    station::abrirLinhas(*ctx);
    if (!station::escolherLinha(*ctx, opcoes.idLinhaProducao)) {
        saida.linha(QStringLiteral("[erro] Linha de produção %1 não encontrada entre as linhas "
                                   "automatizadas ativas que esta sessão pode operar.")
                        .arg(opcoes.idLinhaProducao, 0, 'f', 0));
        return 2;
    }
    const station::LinhaAtual linha = ctx->linhaAtual();
    station::abrirParametros(*ctx, linha.codigo_empresa, estacao);
    const QDate data = opcoes.data.isValid()
                           ? opcoes.data
                           : platform::fromDayCount(library::DataHoraServidor()).date();
    saida.linha(QStringLiteral("Estação %1, linha %2 - %3, equipamento %4, data de produção %5")
                    .arg(estacao)
                    .arg(linha.id_linha_producao, 0, 'f', 0)
                    .arg(linha.descricao, linha.fornecedor_esteira_automat,
                         data.toString(QStringLiteral("dd/MM/yyyy"))));

    station::ControladorEstacao controlador(ctx, fabrica ? std::move(fabrica)
                                                         : station::fabricaThreadLeitura());
    QObject::connect(ctx.get(), &station::StationContext::atualizacaoSolicitada, &controlador,
                     [&saida, data, idLinha = linha.id_linha_producao] {
                         try {
                             saida.linha(resumoDoDia(data, idLinha));
                         } catch (const std::exception& e) {
                             saida.linha(QStringLiteral("[erro] ") + QString::fromUtf8(e.what()));
                         }
                     });

    QEventLoop laco;
    int codigo = 0;
    bool parandoPorSinal = false;
    SinalParada sinal;
    QObject::connect(&sinal, &SinalParada::recebido, &controlador, [&](int numero) {
        saida.linha(QStringLiteral("Sinal %1 recebido: parando a estação.").arg(numero));
        servico.parando(QStringLiteral("Parando a estação."));
        parandoPorSinal = true;
        if (controlador.executando())
            controlador.btnInicioClick();
        laco.quit();
    });
    // A restart stops and starts at once; only a stop that lasts ends the service.
    QObject::connect(&controlador, &station::ControladorEstacao::estadoAlterado, &controlador,
                     [&](bool executando) {
                         if (executando)
                             return;
                         QTimer::singleShot(0, &controlador, [&] {
                             if (controlador.executando() || parandoPorSinal)
                                 return;
                             const QString motivo = ctx->motivoFalha();
                             saida.linha(motivo.isEmpty()
                                             ? QStringLiteral("[erro] A estação parou.")
                                             : QStringLiteral("[erro] A estação parou: ") + motivo);
                             codigo = 1;
                             laco.quit();
                         });
                     });

    try {
        controlador.btnInicioClick();
    } catch (const std::exception& e) {
        saida.linha(QStringLiteral("[erro] ") + QString::fromUtf8(e.what()));
        return 1;
    }
    if (!controlador.executando()) {
        saida.linha(QStringLiteral("[erro] A estação não pôde iniciar."));
        return 1;
    }
    // Between runs (the wait before an automatic restart) no reading thread exists to give
    // signs of life; the main thread gives them until the next run starts.
    QTimer entreExecucoes;
    if (servico.intervaloVigia().count() > 0) {
        QObject::connect(&entreExecucoes, &QTimer::timeout, &controlador, [&] {
            if (!controlador.executando())
                servico.vivo();
        });
        entreExecucoes.start(servico.intervaloVigia());
    }
    // The devices are open and the reading thread runs.
    servico.pronto(QStringLiteral("Linha %1 em operação").arg(linha.id_linha_producao, 0, 'f', 0));
    laco.exec();
    // The controller goes now: devices closed, every run joined.
    return codigo;
}

} // namespace headless
