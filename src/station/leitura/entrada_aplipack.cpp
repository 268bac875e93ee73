/*
 * Takes boxes from a line controller over TCP and turns each message into a station reading.
 * Conectar copies, opens and watches the socket in the main thread; LeituraEquipamento then takes
 * one message at a time from the reception queue and has lerValores cut out its fixed columns,
 * look up the pre-label and its line, and compose the reading. A rejection travels in
 * campos.vERRO, beside a reading made from the raw text. Desconectar and the destructor share one
 * atomic flag, so only the first of them closes the socket.
 */
#include "station/leitura/entrada_aplipack.h"

#include "devices/port_setup.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/format_settings.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consulta_pre_etiqueta.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/texto_controlador.h"
#include "station/leitura/textos_estado.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QTcpSocket>
#include <QThread>
#include <algorithm>

namespace station {

namespace {
// Printable ASCII only: the controller writes nothing else, so anything else is noise.
bool campoAscii(const QString& texto) {
    return std::all_of(texto.begin(), texto.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}
} // namespace

QString mensagemFalhaAberturaSocket(const QString& falha) {
    return QStringLiteral("Não foi possível abrir a porta de comunicação \"") + falha;
}

EntradaAplipack::EntradaAplipack(StationContext& contexto, ConsultasThread& consultas)
    : contexto_(contexto)
    , consultas_(consultas) {}

EntradaAplipack::~EntradaAplipack() {
    // exchange returns the old value, so this does the closing only when Desconectar has not run.
    // The copied socket itself is given up afterwards, when dispositivos_ is destroyed.
    if (!desconectada_.exchange(true)) {
        dispositivos_.pararReconexoes();
        devices::FecharDispositivo(ssClientAutomatizacao_);
    }
}

void EntradaAplipack::Conectar(const ConfiguracaoAplipack& configuracao) {
    ssClientAutomatizacao_ =
        dispositivos_.guardar(contexto_.modelos().copiarSsClientAutomatizacao());
    devices::FecharDispositivo(ssClientAutomatizacao_);
    // The previous run's connection gets a moment to go before the new one is made.
    QThread::msleep(250);
    // The configured port is a signed 32-bit number and is narrowed to 16 bits below, where 65537
    // would quietly become 1. A refused port returns before manterAberto, so nothing keeps trying
    // to open it.
    if (configuracao.porta < 0 || configuracao.porta > 65535) {
        contexto_.mensagens().warning(
            devices::tituloAdvertencia(),
            mensagemFalhaAberturaSocket(
                QStringLiteral("Porta TCP inválida: %1").arg(configuracao.porta)));
        return;
    }
    devices::ConectarSocket(ssClientAutomatizacao_, configuracao.host, quint16(configuracao.porta));
    // UnknownSocketError is what a socket without any failure reports, so one that is merely not
    // connected yet gives no warning here.
    if (ssClientAutomatizacao_->state() == QAbstractSocket::UnconnectedState &&
        ssClientAutomatizacao_->error() != QAbstractSocket::UnknownSocketError)
        contexto_.mensagens().warning(
            devices::tituloAdvertencia(),
            mensagemFalhaAberturaSocket(ssClientAutomatizacao_->errorString()));
    devices::AguardarConexaoSocket(ssClientAutomatizacao_, contexto_.mensagens());
    // Reached also when the connection failed, so a controller that is switched on later is still
    // picked up.
    dispositivos_.manterAberto(ssClientAutomatizacao_, contexto_);
}

void EntradaAplipack::Aguardando() {
    contexto_.definirProgresso(textos_estado::AguardandoAplipack);
}

void EntradaAplipack::Sincronizar() {
    contexto_.definirProgresso(textos_estado::SincronizarAplipack);
}

void EntradaAplipack::Desconectar() {
    if (!desconectada_.exchange(true)) {
        dispositivos_.pararReconexoes();
        devices::FecharDispositivo(ssClientAutomatizacao_);
    }
}

rules::LeituraCaixa EntradaAplipack::LeituraEquipamento(std::stop_token parada,
                                                        CamposLeitura& campos) {
    campos.vERRO.clear();
    const std::optional<MensagemRecebida> recebida =
        tomarMensagem(contexto_, parada, &Recepcao::filaClientAutomatizacao);
    // Without a message the caller gets an empty reading together with an empty vERRO, which tells
    // it apart from a rejected box.
    if (!recebida)
        return {};
    const QString& mensagem = recebida->texto;
    if (mensagem.contains(QLatin1String("NO LEIDO"))) {
        // The controller itself reports an unread label, so there is nothing to look up and the
        // database is not asked.
        campos.vERRO = erros::ERROR_0023;
        return rules::lerTextoEstacao(mensagem);
    }
    // A message once taken is handed on even when a stop came meanwhile: it is already
    // vControleValor, so dropping it here would lose the box for good.
    const std::optional<rules::LeituraCaixa> leitura = lerValores(mensagem, campos);
    // A rejected message still gives a reading, made straight from its text, so the caller has
    // both the error and what the box showed.
    return leitura && campos.vERRO.isEmpty() ? *leitura : rules::lerTextoEstacao(mensagem);
}

std::optional<rules::LeituraCaixa> EntradaAplipack::lerValores(const QString& mensagem,
                                                               CamposLeitura& campos) {
    // Columns count from 0: identifier 2 to 8, product 10 to 15, pieces 16 to 18, weight 20 to 24.
    // mid returns a shorter or empty text when the message ends early, so a cut message causes no
    // read past its end.
    const QString identificador = mensagem.mid(2, 7);
    // The controller writes the weight with a point; the plant's number format has the
    // comma.
    QString pesoTexto = mensagem.mid(20, 5);
    if (const qsizetype ponto = pesoTexto.indexOf(u'.'); ponto >= 0)
        pesoTexto[ponto] = u',';
    // strToFloat expects the configured separator: "12.50" becomes "12,50" above, and stays so or
    // turns back into "12.50" here, depending on the format settings.
    pesoTexto.replace(u',', platform::formatSettings().decimalSeparator);
    // A message that is not what the controller sends is a rejected box like any other:
    // its weight field is the scale's reading (ERROR_0002), its product and identifier
    // fields the pre-label's (ERROR_0001).
    const std::optional<double> quilos = platform::strToFloat(pesoTexto);
    // Checked before the queries, so that noise on the line does not reach the database.
    if (!quilos || !campoAscii(mensagem)) {
        campos.vERRO = erros::ERROR_0002;
        return std::nullopt;
    }

    if (identificador.isEmpty() || identificador == u"000000") {
        campos.vERRO = erros::ERROR_0001;
        return std::nullopt;
    }
    db::Query& Q_Aux = consultas_.Q_Aux;
    prepararPreEtiquetaPorIdAlfa(Q_Aux, identificador);
    Q_Aux.open();
    if (Q_Aux.eof()) {
        campos.vERRO = erros::ERROR_0004;
        return std::nullopt;
    }
    const QString preEtiqueta =
        platform::floatToStr(Q_Aux.fieldByName(QStringLiteral("id_pre_etiqueta")).asFloat());
    // abrirLinhaProducao takes the line from this field, so it has to be set before that call. It
    // stays set when the line is then refused.
    campos.vLinhaProducao =
        qint32(Q_Aux.fieldByName(QStringLiteral("id_linha_producao")).asInteger());
    db::Query& Q_LinhaProducao = consultas_.Q_LinhaProducao;
    if (!abrirLinhaProducao(Q_LinhaProducao, campos)) {
        campos.vERRO = erros::ERROR_0014;
        return std::nullopt;
    }
    campos.vImprimiEtiquetaErro =
        qint32(Q_LinhaProducao.fieldByName(QStringLiteral("imprime_etiqueta_erro")).asInteger());
    campos.preEtiquetaEncontrada = preEtiquetaEncontrada(Q_Aux, Q_LinhaProducao);

    // The product is checked last: when it is not a number, the line, the error-label setting and
    // the pre-label found are already in campos.
    const std::optional<qint64> produto = platform::strToInt(mensagem.mid(10, 6));
    if (!produto) {
        campos.vERRO = erros::ERROR_0001;
        return std::nullopt;
    }
    // The weight is passed on times 1000, so "12,50" goes in as 12500. The "R" and the "1" are the
    // same for every box of this input.
    return rules::comporLeitura({*produto, preEtiqueta, QStringLiteral("R"), QStringLiteral("1"),
                                 mensagem.mid(16, 3), *quilos * 1000});
}

std::unique_ptr<EntradaAplipack> criarEntradaAplipack(StationContext& contexto,
                                                      ConsultasThread& consultas,
                                                      const ConfiguracaoAplipack& configuracao) {
    auto entrada = std::make_unique<EntradaAplipack>(contexto, consultas);
    entrada->Conectar(configuracao);
    return entrada;
}

} // namespace station
