/*
 * Reads boxes from a label reader and weighs each one on a serial or network scale.
 * VerificarPerifericos copies and opens the devices in the main thread from the station's database
 * parameters. In the reading thread, LeituraEquipamento takes a reader packet, checks its
 * pre-label and line, and then has pesar collect scale frames until the line's time window closes.
 * Device text arrives through the context's reception fields, and campos carries the error, the
 * limits and the weighing flag between the steps. Desconectar and the destructor share one atomic
 * flag, so only the first of them closes the devices.
 */
#include "station/leitura/entrada_leitor_balanca.h"

#include "devices/balanca_generica.h"
#include "devices/packet_splitter.h"
#include "devices/port_setup.h"
#include "devices/serial_port.h"
#include "library/database_functions.h"
#include "platform/db/query.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/format_settings.h"
#include "platform/os/thread_handoff.h"
#include "platform/os/trim.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/consulta_pre_etiqueta.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/texto_controlador.h"
#include "station/leitura/textos_estado.h"
#include "station/modelos_dispositivos.h"
#include "station/station_context.h"

#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace station {

namespace {
// A reader packet of the wrong length is replaced by this reading (29 zeros and "g").
const QString kLeituraSubstituta = QString(29, u'0') + u'g';
// LeituraEquipamento cuts fixed columns out of the packet, so it accepts exactly this length.
constexpr qsizetype kTamanhoPacoteLeitor = 25;

const QString kSemBalanca =
    QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.");

// Code 0 means that no delimiter is set and gives an empty string, not a string holding a null
// character; code 2 gives the single character U+0002.
QString caractere(qint32 codigo) {
    return codigo == 0 ? QString() : QString(QChar(char16_t(codigo)));
}

// Takes a reception field's text and empties it, so that each packet or chunk the scale
// sends is handled once and the weighing can sleep until the next one.
QString tomar(StationContext& contexto, QString Recepcao::*campo) {
    return contexto.comRecepcao(
        [campo](Recepcao& r) { return std::exchange(r.*campo, QString()); });
}
} // namespace

EntradaLeitorBalanca::EntradaLeitorBalanca(StationContext& contexto, ConsultasThread& consultas,
                                           CamposLeitura& campos)
    : contexto_(contexto)
    , consultas_(consultas)
    , campos_(campos) {}

EntradaLeitorBalanca::~EntradaLeitorBalanca() {
    // Needed when the input goes without Desconectar, as when its creation is cancelled by an
    // exception. Unlike Desconectar, it leaves campos_ alone.
    if (!desconectada_.exchange(true)) {
        dispositivos_.pararReconexoes();
        for (QObject* d : {static_cast<QObject*>(ComPortLeitor_), ComPortBalanca_,
                           static_cast<QObject*>(ssClientBalanca_)})
            devices::FecharDispositivo(d);
    }
}

// --- Creation (main thread) ----------------------------------------------------------------

void EntradaLeitorBalanca::VerificarPerifericos(const ConfiguracaoLeitorBalanca& configuracao) {
    codigoEmpresa_ = configuracao.codigoEmpresa;
    ModelosDispositivos& modelos = contexto_.modelos();
    ComPortLeitor_ = dispositivos_.guardar(modelos.copiarComPortLeitor());
    DataPacketLeitor_ = dispositivos_.guardar(modelos.copiarDataPacketLeitor());

    db::Query& Q_Balanca = consultas_.Q_Balanca;
    Q_Balanca.close();
    Q_Balanca.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(contexto_.nomeEstacao());
    Q_Balanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa_);
    // The row stays open after this method's own use of it: SetarConfiguracaoBalanca reads the
    // port index and the parameter item from it.
    Q_Balanca.open();
    if (Q_Balanca.eof()) {
        contexto_.mensagens().warning(QString(), kSemBalanca);
        // Cancels the whole creation after the operator has seen the message. The reader's devices
        // copied above are already held by dispositivos_, so they go with the half-made input.
        throw CriacaoCancelada(kSemBalanca.toStdString());
    }

    ComPortBalanca_ = dispositivos_.guardar(modelos.copiarComPortBalanca());
    DataPacketBalanca_ = dispositivos_.guardar(modelos.copiarDataPacketBalanca());
    ssClientBalanca_ = dispositivos_.guardar(modelos.copiarSsClientBalanca());

    parametrizado_ = true;
    // These are the default scale item's parameters; the same set configures the reader, the scale
    // and the parsing of frames.
    devices::CarregarParametrosPeriferico(
        contexto_.conexao(), codigoEmpresa_, contexto_.nomeEstacao(),
        qint32(Q_Balanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger()),
        parametroPeriferico_);
    // The list has to exist before SetarConfiguracaoBalanca, which picks a serial scale's port
    // from it by index.
    CriaListaBalanca();
    SetarConfiguracaoLeitor();
    if (parametroPeriferico_.TipoRotinaBalanca == u"G")
        SetarConfiguracaoBalancaGenerica();
    campos_.pesagemAtiva = false;
    SetarConfiguracaoBalanca();
}

void EntradaLeitorBalanca::CriaListaBalanca() {
    // A second run would append the same ports to the list again.
    if (listaCriada_)
        return;
    listaCriada_ = true;
    db::Query& Q_ListaBalanca = consultas_.Q_ListaBalanca;
    Q_ListaBalanca.close();
    Q_ListaBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa_);
    Q_ListaBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(contexto_.nomeEstacao());
    Q_ListaBalanca.open();
    ModelosDispositivos& modelos = contexto_.modelos();
    // Each row's parameters only tell which kind of port object it needs; the reader and
    // the default scale keep the default item's own parameters, also on a station with
    // several scale ports.
    for (; !Q_ListaBalanca.eof(); Q_ListaBalanca.next()) {
        devices::TParametrizacaoPeriferico item;
        devices::CarregarParametrosPeriferico(
            contexto_.conexao(), codigoEmpresa_, contexto_.nomeEstacao(),
            qint32(Q_ListaBalanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM"))
                       .asInteger()),
            item);
        // "S" adds a serial port and "I" a network socket; a row of another kind adds nothing, so
        // list positions count ports and not rows. With rows "S", other, "I", the socket is at
        // position 1.
        if (item.balancaComunicacao == u"S")
            FListaDeBalanca.append(dispositivos_.guardar(modelos.copiarComPortBalanca()));
        else if (item.balancaComunicacao == u"I")
            FListaDeBalanca.append(dispositivos_.guardar(modelos.copiarSsClientBalanca()));
    }
}

// Valid positions run from 0 to size - 1. With two ports, index 2 throws an error that names both
// numbers, so a wrong station set-up shows up at creation instead of as an access outside the
// list.
QObject* EntradaLeitorBalanca::ListaDeBalanca(int indice) const {
    if (indice < 0 || indice >= FListaDeBalanca.size())
        throw library::LibraryError(
            QStringLiteral("A balança padrão da estação (índice %1) não está entre as %2 portas "
                           "de balança parametrizadas.")
                .arg(indice)
                .arg(FListaDeBalanca.size()));
    return FListaDeBalanca.at(indice);
}

void EntradaLeitorBalanca::SetarConfiguracaoLeitor() {
    devices::ConfigurarLeitor(ComPortLeitor_, DataPacketLeitor_, parametroPeriferico_,
                              contexto_.mensagens());
    // Comes after the configuration, since the watching starts from a port that has been opened or
    // has failed to open.
    dispositivos_.manterAberto(ComPortLeitor_, contexto_);
}

void EntradaLeitorBalanca::SetarConfiguracaoBalancaGenerica() {
    devices::configurarBalancaGenerica(objBalanca_, parametroPeriferico_);
}

// Sets up just one of the two kinds of scale, chosen by balancaComunicacao, and closes the device
// of the other kind. It relies on the open Q_Balanca row and the finished port list.
void EntradaLeitorBalanca::SetarConfiguracaoBalanca() {
    if (parametroPeriferico_.balancaComunicacao == u"S") {
        devices::FecharDispositivo(ssClientBalanca_);
        const db::Query& Q_Balanca = consultas_.Q_Balanca;
        // From here on the list's port replaces the copy made in VerificarPerifericos.
        // dispositivos_ holds both, so the replaced one is still deleted at the end.
        ComPortBalanca_ =
            ListaDeBalanca(int(Q_Balanca.fieldByName(QStringLiteral("INDICE")).asInteger()));
        // The splitter has to follow the change of port, or it would go on listening to the copy
        // that is no longer used. qobject_cast gives null if the object is not a QIODevice.
        DataPacketBalanca_->setPort(qobject_cast<QIODevice*>(ComPortBalanca_));
        DataPacketBalanca_->setStartString(caractere(parametroPeriferico_.CaracterInicio));
        DataPacketBalanca_->setStopString(caractere(parametroPeriferico_.CaracterFim));
        devices::FecharDispositivo(ComPortBalanca_);
        devices::ConfigurarBalanca(ComPortBalanca_, parametroPeriferico_, contexto_.mensagens());
        // Set before the port detection below, which receives these parameters.
        parametroPeriferico_.id_parametro_balanca_item =
            Q_Balanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asFloat();
        // Detection needs a real serial port and happens only when the parameter is 1; with any
        // other value the configured port stands.
        if (auto* serial = qobject_cast<QSerialPort*>(ComPortBalanca_);
            serial && parametroPeriferico_.detectar_porta_serial == 1)
            devices::DetectarPortaBalanca(contexto_.conexao(), parametroPeriferico_, *serial,
                                          contexto_.mensagens());
        // Left until after the detection, so that the reopening does not compete with it for the
        // port.
        dispositivos_.manterAberto(ComPortBalanca_, contexto_);
    } else if (parametroPeriferico_.balancaComunicacao == u"I" &&
               ssClientBalanca_->state() != QAbstractSocket::ConnectedState) {
        devices::FecharDispositivo(ComPortBalanca_);
        devices::ConfigurarBalanca(ssClientBalanca_, parametroPeriferico_, contexto_.mensagens());
        devices::AguardarConexaoSocket(ssClientBalanca_, contexto_.mensagens());
        dispositivos_.manterAberto(ssClientBalanca_, contexto_);
    }
}

// --- Status and end ------------------------------------------------------------------------

void EntradaLeitorBalanca::Aguardando() {
    contexto_.definirProgresso(textos_estado::Aguardando);
}

void EntradaLeitorBalanca::Sincronizar() {
    contexto_.definirProgresso(textos_estado::Sincronizar);
}

void EntradaLeitorBalanca::Desconectar() {
    // Cleared on each call, even a repeated one: LeituraGenerica takes no weight from a frame it
    // is given after this.
    campos_.pesagemAtiva = false;
    if (desconectada_.exchange(true))
        return;
    dispositivos_.pararReconexoes();
    for (QObject* d : {static_cast<QObject*>(ComPortLeitor_), ComPortBalanca_,
                       static_cast<QObject*>(ssClientBalanca_)})
        devices::FecharDispositivo(d);
}

// --- Reading thread --------------------------------------------------------------------------

bool EntradaLeitorBalanca::balancaDeRede() const {
    // The kind of scale decides which reception field is watched and who cuts the frames:
    // objBalanca_ for the network, the packet splitter for a serial port.
    return parametroPeriferico_.balancaComunicacao == u"I";
}

// Goes through packet length, pre-label, line and weight, and stops at the first that fails. The
// weighing runs only while vERRO is empty; otherwise the reading made from the packet is returned
// beside the error. Each way out empties the serial ports, so that leftovers do not mix with the
// next box.
rules::LeituraCaixa EntradaLeitorBalanca::LeituraEquipamento(std::stop_token parada,
                                                             CamposLeitura& campos) {
    campos.vERRO.clear();
    const std::optional<MensagemRecebida> pacote =
        tomarMensagem(contexto_, parada, &Recepcao::filaLeitor, false);
    const QString leitor = pacote ? pacote->texto : QString();
    if (leitor.isEmpty()) {
        limparPortasSeriais();
        return {};
    }

    if (leitor.size() != kTamanhoPacoteLeitor) {
        // The odd packet is added to the error text, so a packet "ABC" is reported as the code
        // followed by ": ABC".
        campos.vERRO = erros::ERROR_0019 + QStringLiteral(": ") + leitor;
        limparPortasSeriais();
        return rules::lerTextoEstacao(kLeituraSubstituta);
    }
    // The reader's packet is the station text without its weight.
    rules::LeituraCaixa leitura = rules::lerTextoEstacao(leitor);

    // Columns 9 to 18 of the packet, counted from 0.
    const QString preEtiqueta = leitor.mid(9, 10);
    // A pre-label field that is not a number is a misread, not a failure of the run.
    const bool numerica = std::all_of(preEtiqueta.begin(), preEtiqueta.end(),
                                      [](QChar c) { return c == u' ' || c.isDigit(); }) &&
                          std::all_of(preEtiqueta.begin(), preEtiqueta.end(),
                                      [](QChar c) { return c.unicode() < 0x80; });
    // All three cases are turned away before the query, which therefore only sees a number, with
    // blanks at most.
    if (platform::trim(preEtiqueta).isEmpty() || preEtiqueta == u"0000000000" || !numerica) {
        campos.vERRO = erros::ERROR_0001;
    } else {
        db::Query& Q_Aux = consultas_.Q_Aux;
        prepararPreEtiquetaPorNumero(Q_Aux, preEtiqueta);
        Q_Aux.open();
        if (Q_Aux.eof()) {
            campos.vERRO = erros::ERROR_0004;
        } else {
            // Set before abrirLinhaProducao, which reads the line from campos.
            campos.vLinhaProducao =
                qint32(Q_Aux.fieldByName(QStringLiteral("id_linha_producao")).asInteger());
            db::Query& Q_LinhaProducao = consultas_.Q_LinhaProducao;
            if (abrirLinhaProducao(Q_LinhaProducao, campos)) {
                // The line's weighing window in milliseconds; pesar uses it as its deadline, so it
                // has to be in place before the weighing starts.
                campos.vLimite = qint32(
                    Q_LinhaProducao.fieldByName(QStringLiteral("timeout_pesagem")).asInteger());
                campos.vImprimiEtiquetaErro =
                    qint32(Q_LinhaProducao.fieldByName(QStringLiteral("imprime_etiqueta_erro"))
                               .asInteger());
                campos.preEtiquetaEncontrada = preEtiquetaEncontrada(Q_Aux, Q_LinhaProducao);
            } else {
                campos.vERRO = erros::ERROR_0014;
            }
        }
    }

    if (campos.vERRO.isEmpty()) {
        // A pre-label once read is weighed to the end of its window even when the run was
        // told to stop meanwhile: the box gets its row either way.
        const QString peso = pesar(campos);
        campos.pesagemAtiva = false;
        const std::optional<double> quilos =
            peso.isEmpty() ? std::nullopt : platform::strToFloat(peso);
        // No value means that no frame gave a weight within the window. A frame that weighs 0 does
        // give a value and is not rejected here.
        if (!quilos)
            campos.vERRO = erros::ERROR_0002;
        else
            leitura = rules::lerPacoteComPeso(leitor, *quilos * 1000);
    }

    limparPortasSeriais();
    return leitura;
}

// Keeps taking frames until the window ends and returns the last weight as text, or an empty text
// when none came. With a limit of 3000 and frames parsed after 400 ms and 2500 ms, the second one
// is returned, at the end of the 3 seconds.
QString EntradaLeitorBalanca::pesar(CamposLeitura& campos) {
    campos.pesagemAtiva = true;
    Sincronizar();
    // A negative limit counts as 0, which still allows one look at the reception field.
    const auto fim =
        StationContext::Relogio::now() + std::chrono::milliseconds(std::max(0, campos.vLimite));
    const bool rede = balancaDeRede();
    QString Recepcao::*campo =
        rede ? &Recepcao::vRetornossClientBalanca : &Recepcao::vRetornoComPortBalanca;
    QString peso;
    // The window is read at least once, even when it is 0 ms long; the weight of the last
    // frame parsed before it closes is the one that counts. Only an interruption of the
    // run (not a stop between turns) closes it early.
    for (;;) {
        // The frame is taken before the clock is checked, so text that arrived just before the
        // deadline is still used.
        const QString quadro = proximoQuadro();
        if (!quadro.isEmpty())
            peso = LeituraGenerica(campos, quadro);
        if (campos.interrompido || StationContext::Relogio::now() >= fim)
            return peso;
        // A network chunk may hold several frames: the next is cut before sleeping.
        if (rede && !quadro.isEmpty())
            continue;
        // Wakes for new text in this scale's field, for an interruption or at the deadline. It
        // decides nothing itself: the loop goes round and checks again.
        contexto_.aguardarRecepcaoAte({}, fim, [campo, &campos](const Recepcao& r) {
            return !(r.*campo).isEmpty() || campos.interrompido;
        });
    }
}

// Returns one frame, or an empty text when none is complete. An empty result leaves the last
// weight in pesar as it was.
QString EntradaLeitorBalanca::proximoQuadro() {
    if (balancaDeRede()) {
        objBalanca_.setUltimaLeituraBalanca(QDateTime::currentDateTime());
        QString quadro;
        // Called even when no new text came, because text from an earlier chunk may still hold a
        // further frame.
        objBalanca_.geraStringLeitura(tomar(contexto_, &Recepcao::vRetornossClientBalanca), quadro);
        return quadro;
    }
    // The splitter has already cut the serial text by its start and stop strings; a packet of
    // blanks only is trimmed to nothing and counts as no frame.
    return platform::trim(tomar(contexto_, &Recepcao::vRetornoComPortBalanca));
}

QString EntradaLeitorBalanca::LeituraGenerica(CamposLeitura& campos, const QString& frame) {
    if (!campos.pesagemAtiva)
        return {};
    // Reset before the wait and the parsing, so that the previous weight is not taken for this
    // frame's.
    campos.Peso_Gravar = 0;
    // Waits a set time before parsing; the predicate lets only an interruption cut it short. The
    // wait runs on the weighing window's time: at 200 ms a frame, a window of 1000 ms has room for
    // about five.
    if (parametroPeriferico_.TempoEspera > 0)
        contexto_.aguardarRecepcaoAte(
            {},
            StationContext::Relogio::now() +
                std::chrono::milliseconds(parametroPeriferico_.TempoEspera),
            [&campos](const Recepcao&) { return campos.interrompido.load(); });
    objBalanca_.processarString(frame);
    campos.Peso_Gravar = objBalanca_.Peso();
    // LeituraEquipamento turns this text back into a number with strToFloat, so both sides have to
    // use the same number format.
    return platform::floatToStr(campos.Peso_Gravar);
}

void EntradaLeitorBalanca::limparPortasSeriais() {
    // The ports belong to the main thread; their buffers are emptied there.
    for (QObject* dispositivo : {static_cast<QObject*>(ComPortLeitor_), ComPortBalanca_}) {
        auto* serial = qobject_cast<QSerialPort*>(dispositivo);
        // The cast gives null for a device that is not a QSerialPort, and such a device is
        // skipped.
        if (!serial)
            continue;
        // Queued, so the reading thread does not wait for the main thread; the buffers may still
        // be full when this method returns.
        platform::callInThreadOf(
            serial,
            [serial] {
                // Checked when the call runs, not when it is queued, since the port may have been
                // closed in between; clear on a closed QSerialPort raises an error.
                if (serial->isOpen())
                    serial->clear(QSerialPort::AllDirections);
            },
            Qt::QueuedConnection);
    }
}

std::unique_ptr<EntradaLeitorBalanca>
criarEntradaLeitorBalanca(StationContext& contexto, ConsultasThread& consultas,
                          CamposLeitura& campos, const ConfiguracaoLeitorBalanca& configuracao) {
    auto entrada = std::make_unique<EntradaLeitorBalanca>(contexto, consultas, campos);
    // If this throws, the unique_ptr destroys the input, its destructor closes the devices, and
    // the caller gets the exception instead of a half-made input.
    entrada->VerificarPerifericos(configuracao);
    return entrada;
}

} // namespace station
