/*
 * Checks one production line at commissioning and renders the outcome as a terminal table and a
 * ZPL label. A short-lived Autoteste object fills the caller's result in a fixed order: choose the
 * line, open its inputs, wait for their signs, close them, print the label. For the reader, the
 * scale and the two socket controllers, opening registers a probe beside a device row, and one
 * shared timer loop then polls the probes. The OPC conveyor registers no probe and runs a retry
 * loop of its own. The text functions at the end work on the result alone and touch no device.
 */
#include "station/autoteste/autoteste_linha.h"

#include "devices/balanca.h"
#include "devices/balanca_generica.h"
#include "devices/captura_balanca.h"
#include "devices/port_names.h"
#include "labels/canais_saida.h"
#include "library/database_functions.h"
#include "library/settings.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/format_float.h"
#include "platform/os/trim.h"
#include "platform/print/fila_impressao.h"
#include "station/ciclo/codigos_erro.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/leitura/entrada_aplipack.h"
#include "station/leitura/entrada_leitor_balanca.h"
#include "station/leitura/entrada_linha.h"
#include "station/leitura/entrada_torfresma.h"
#include "station/leitura/fabrica_equipamentos.h"
#include "station/modelos_dispositivos.h"
#include "station/opc/biblioteca_opc.h"
#include "station/opc/conexao_opc.h"
#include "station/preparacao_estacao.h"
#include "station/station_context.h"
#include "station/thread/fabrica_thread_leitura.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace station {

namespace {

using Sinal = std::function<std::optional<QString>()>;

// While the devices are opened, what they would tell the operator is kept for the table:
// a commissioning check must not stop at a message box. Only the check's own context
// sends here; the station's runs go on telling their operator.
class AvisosColetados final : public platform::OperatorMessages {
public:
    explicit AvisosColetados(StationContext& contexto)
        : contexto_(contexto) {
        // The context is given this object's address, so the destructor takes it back and copying
        // is deleted: a copy going away would end the collecting while the first object was still
        // in use.
        contexto_.definirMensagens(this);
    }
    ~AvisosColetados() override { contexto_.definirMensagens(nullptr); }
    AvisosColetados(const AvisosColetados&) = delete;
    AvisosColetados& operator=(const AvisosColetados&) = delete;

    // A carriage return would send a terminal's cursor back over the table's text, so it becomes a
    // blank. The kind of message is not kept.
    void show(Kind, const QString& title, const QString& text) override {
        const QString texto = platform::trim(text).replace(u'\r', u' ');
        avisos << (title.isEmpty() ? texto : platform::trim(title) + u' ' + texto);
    }

    QStringList avisos;

private:
    StationContext& contexto_;
};

// Shows the configured name with the device it resolves to, such as "COM3 = /dev/ttyUSB0", and the
// name alone when nothing, or the same name, comes back.
QString portaSerial(const QString& nome) {
    const QString dispositivo = devices::resolvePortDevice(nome);
    return dispositivo.isEmpty() || dispositivo == nome
               ? nome
               : nome + QStringLiteral(" = ") + dispositivo;
}

// Divides as double to keep the fraction: 2500 ms gives 2.5, where an integer division would give
// 2.
QString segundos(std::chrono::milliseconds prazo) {
    return platform::formatFloatGrouped(double(prazo.count()) / 1000.0, 1) + QStringLiteral(" s");
}

// Describes the weight the scale object holds now, so call it right after a frame that gave one.
// An unstable weight counts as a sign too; the text just says so.
QString descreverPeso(const devices::TBalanca& balanca) {
    return QStringLiteral("peso %1 kg %2")
        .arg(platform::formatFloatGrouped(balanca.Peso(), 3),
             balanca.PesoEstavel() ? QStringLiteral("estável") : QStringLiteral("instável"));
}

// Working state of one check. Options and result are held by reference, so the caller keeps both
// alive throughout. Some probes hold raw pointers obtained from entrada_, so they may be called
// only while it exists; executar resets it after aguardar for that reason.
class Autoteste {
public:
    Autoteste(library::Servicos& servicos, const OpcoesAutoteste& opcoes,
              ResultadoAutoteste& resultado)
        : opcoes_(opcoes)
        , r_(resultado)
        , contexto_(std::make_shared<StationContext>(servicos))
        , consultas_(servicos.conexao()) {}

    void executar();

private:
    void abrirLeitorBalanca(const OrigemEquipamento& origem);
    void abrirAplipack(const OrigemEquipamento& origem);
    void abrirTorfresma(const OrigemEquipamento& origem);
    void testarEsteira();
    void aguardar();
    void imprimirEtiqueta();

    // Adds a row that counts as failed until its probe answers. The two are tied by index because
    // a later push_back may move the rows in memory. `objeto` must match the first word of the
    // device's state reports, or aguardar finds no reason for its silence.
    std::size_t sondar(QString dispositivo, QString tipo, QString onde, QString objeto,
                       Sinal sinal) {
        r_.dispositivos.push_back({std::move(dispositivo), std::move(tipo), std::move(onde)});
        sondas_.push_back({r_.dispositivos.size() - 1, std::move(objeto), std::move(sinal)});
        return r_.dispositivos.size() - 1;
    }
    // Reads and empties the field inside one comRecepcao call, so each text is handed out once and
    // the next tick sees only what came after it.
    QString tomar(QString Recepcao::*campo) {
        return contexto_->comRecepcao(
            [campo](Recepcao& rec) { return std::exchange(rec.*campo, QString()); });
    }

    struct Sonda {
        std::size_t indice;
        // The device's object name, as its state reports name it.
        QString objeto;
        // Called at each tick; nullopt means no sign yet, and a text becomes the row's detail.
        Sinal sinal;
        bool concluida = false;
    };

    const OpcoesAutoteste& opcoes_;
    ResultadoAutoteste& r_;
    std::shared_ptr<StationContext> contexto_;
    ConsultasThread consultas_;
    CamposLeitura campos_;
    std::unique_ptr<EntradaLinha> entrada_;
    std::vector<Sonda> sondas_;
    devices::TBalanca balanca_;
    // Why each device (by object name) was last seen down.
    std::map<QString, QString> motivosQueda_;
    // Started by whichever method does the waiting, aguardar or testarEsteira, so for probed
    // devices the time spent opening them is not counted.
    QElapsedTimer relogio_;
};

// Runs the steps in the order they depend on each other; the label comes last because it carries
// the results of the devices before it.
void Autoteste::executar() {
    r_.estacao = opcoes_.estacao.isEmpty() ? library::NomeEstacao() : opcoes_.estacao;
    r_.idLinhaProducao = opcoes_.idLinhaProducao;
    r_.prazo = opcoes_.prazo;
    r_.inicio = QDateTime::currentDateTime();
    contexto_->setNomeEstacao(r_.estacao);
    abrirLinhas(*contexto_);
    // A line that cannot be chosen ends the check with linhaEncontrada still false: no device is
    // opened, no label is sent and the exit code is 2.
    if (!escolherLinha(*contexto_, opcoes_.idLinhaProducao))
        return;
    r_.linhaEncontrada = true;
    const LinhaAtual linha = contexto_->linhaAtual();
    r_.descricaoLinha = linha.descricao;
    // The company comes from the chosen line, so this has to follow escolherLinha.
    abrirParametros(*contexto_, linha.codigo_empresa, r_.estacao);
    // equipamento() is asked on campos_, so the supplier must be stored there first; its answer
    // selects the branch of the switch below.
    campos_.vEsteira = linha.fornecedor_esteira_automat;
    const TipoEquipamento tipo = campos_.equipamento();
    r_.equipamento = tipo == TipoEquipamento::LeitorBalanca ? QStringLiteral("Leitor e balança")
                                                            : nomeFornecedor(tipo);

    // Connected before a device is opened, so that a failure during opening is recorded as well.
    QObject::connect(contexto_.get(), &StationContext::dispositivoAlterado, contexto_.get(),
                     [this](const devices::EstadoDispositivo& estado) {
                         // The key is the description up to its first blank: "ComPortLeitor COM3"
                         // is stored under "ComPortLeitor", the name given to sondar.
                         const QString objeto = estado.descricao.section(u' ', 0, 0);
                         if (!estado.aberto)
                             motivosQueda_[objeto] = estado.motivo;
                     });

    // Where the line's controller is, as a run reads it from the line's record.
    db::Query& q = consultas_.Q_LinhaProducao;
    q.close();
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(linha.id_linha_producao);
    q.open();
    OrigemEquipamento origem{*contexto_, consultas_, campos_,
                             q.fieldByName(QStringLiteral("host_automatizacao")).asString(),
                             int(q.fieldByName(QStringLiteral("port_automatizacao")).asInteger())};

    {
        // The block limits the collecting: devices are opened, awaited and closed while `avisos`
        // is in place, and its texts are copied out before it is destroyed. The printer step
        // gathers its messages separately.
        AvisosColetados avisos(*contexto_);
        switch (tipo) {
        case TipoEquipamento::LeitorBalanca:
            abrirLeitorBalanca(origem);
            break;
        case TipoEquipamento::Aplipack:
            abrirAplipack(origem);
            break;
        case TipoEquipamento::Torfresma:
            abrirTorfresma(origem);
            break;
        case TipoEquipamento::Asuan:
            // The station's OPC set-up records its failures as production-log rows; a check
            // must not, so the conveyor is reached through the connection directly.
            testarEsteira();
            break;
        }
        // Returns at once when no probe was registered, as for the conveyor or a cancelled
        // creation.
        aguardar();
        if (entrada_)
            entrada_->Desconectar();
        entrada_.reset();
        // Copied after the disconnection, so messages raised while closing are included.
        r_.avisos += avisos.avisos;
    }
    imprimirEtiqueta();
}

// Makers passed in the options take precedence over the installation's, which lets a caller run
// the check with its own inputs. The caller owns the input returned.
std::unique_ptr<EntradaLinha> criarEntrada(const OpcoesAutoteste& opcoes, TipoEquipamento tipo,
                                           const OrigemEquipamento& origem) {
    if (opcoes.equipamentos)
        return opcoes.equipamentos->criar(tipo, origem);
    return servicosDaInstalacao(origem.contexto.servicos()).equipamentos.criar(tipo, origem);
}

// Registers two probes over one input: the reader, always serial, and the scale, by TCP or serial
// as parametrized. A cancelled creation leaves one failed row for the scale with the reason and no
// probe; other exceptions go up to the caller.
void Autoteste::abrirLeitorBalanca(const OrigemEquipamento& origem) {
    try {
        entrada_ = criarEntrada(opcoes_, TipoEquipamento::LeitorBalanca, origem);
    } catch (const CriacaoCancelada& e) {
        DispositivoAutoteste d{QStringLiteral("Balança"), QStringLiteral("-"), QStringLiteral("-")};
        d.detalhe = QString::fromUtf8(e.what());
        r_.dispositivos.push_back(d);
        return;
    }
    auto* entrada = dynamic_cast<EntradaLeitorBalanca*>(entrada_.get());
    if (!entrada)
        return;
    const devices::TParametrizacaoPeriferico& p = entrada->parametroPeriferico();
    sondar(QStringLiteral("Leitor"), QStringLiteral("serial"),
           portaSerial(p.PortaComunicacaoLeitor), QStringLiteral("ComPortLeitor"),
           [this]() -> std::optional<QString> {
               // One packet is enough for a sign, so the first is shown and the rest of the queue
               // is dropped, all within one comRecepcao call.
               return contexto_->comRecepcao([](Recepcao& rec) -> std::optional<QString> {
                   if (rec.filaLeitor.empty())
                       return std::nullopt;
                   const QString pacote = rec.filaLeitor.front().texto;
                   rec.filaLeitor.clear();
                   return QStringLiteral("pacote \"%1\"")
                       .arg(devices::textoLegivel(pacote.toLatin1()));
               });
           });

    // Done before the wait begins, because the probes below feed their frames to this same
    // balanca_.
    if (p.TipoRotinaBalanca == u"G")
        devices::configurarBalancaGenerica(balanca_, p);
    if (p.balancaComunicacao == u"I") {
        sondar(QStringLiteral("Balança"), QStringLiteral("TCP"),
               p.balancaIP + u':' + QString::number(p.balancaIpPorta),
               QStringLiteral("ssClientBalanca"), [this]() -> std::optional<QString> {
                   // The received text is handed to geraStringLeitura on the first pass only;
                   // later passes give it an empty string to get the frames that remain. The loop
                   // ends with a weight or when no frame comes out, which leaves the probe pending
                   // until the next tick.
                   QString recebido = tomar(&Recepcao::vRetornossClientBalanca);
                   // A chunk may hold several frames: each is read until one gives a weight.
                   for (;;) {
                       QString quadro;
                       balanca_.setUltimaLeituraBalanca(QDateTime::currentDateTime());
                       balanca_.geraStringLeitura(recebido, quadro);
                       recebido.clear();
                       if (quadro.isEmpty())
                           return std::nullopt;
                       balanca_.processarString(quadro);
                       // A frame without a weight is no failure: the loop simply goes on to the
                       // next one.
                       if (balanca_.PesoLidoDoQuadro())
                           return descreverPeso(balanca_);
                   }
               });
    } else {
        sondar(QStringLiteral("Balança"), QStringLiteral("serial"), portaSerial(p.PortaComunicacao),
               QStringLiteral("ComPortBalanca"), [this]() -> std::optional<QString> {
                   // Unlike the TCP case, the serial text is taken as one frame and not split
                   // here. Blank text, or a frame that gives no weight, keeps the probe pending.
                   const QString quadro = platform::trim(tomar(&Recepcao::vRetornoComPortBalanca));
                   if (quadro.isEmpty())
                       return std::nullopt;
                   balanca_.processarString(quadro);
                   if (!balanca_.PesoLidoDoQuadro())
                       return std::nullopt;
                   return descreverPeso(balanca_);
               });
    }
}

// The station is the client here, so an established connection is itself the sign and no data is
// awaited. With an input of another type the socket is null, the probe never answers and the row
// fails at the time limit.
void Autoteste::abrirAplipack(const OrigemEquipamento& origem) {
    entrada_ = criarEntrada(opcoes_, TipoEquipamento::Aplipack, origem);
    auto* entrada = dynamic_cast<EntradaAplipack*>(entrada_.get());
    QTcpSocket* socket = entrada ? entrada->ssClientAutomatizacao() : nullptr;
    sondar(QStringLiteral("Controlador Aplipack"), QStringLiteral("TCP cliente"),
           origem.host + u':' + QString::number(origem.porta),
           QStringLiteral("ssClientAutomatizacao"), [socket]() -> std::optional<QString> {
               if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                   return std::nullopt;
               return QStringLiteral("conectado");
           });
}

// The roles are reversed here: the station listens and the controller has to connect. An empty
// bind address is shown as "*", so port 5000 reads "*:5000".
void Autoteste::abrirTorfresma(const OrigemEquipamento& origem) {
    entrada_ = criarEntrada(opcoes_, TipoEquipamento::Torfresma, origem);
    auto* entrada = dynamic_cast<EntradaTorfresma*>(entrada_.get());
    QTcpServer* servidor = entrada ? entrada->ssServerAutomatizacao() : nullptr;
    const QString endereco = contexto_->servicos().configuracao().controllerBindAddress.trimmed();
    sondar(
        QStringLiteral("Controlador Torfresma"), QStringLiteral("TCP servidor"),
        (endereco.isEmpty() ? QStringLiteral("*") : endereco) + u':' +
            QString::number(origem.porta),
        QStringLiteral("ssServerAutomatizacao"), [servidor]() -> std::optional<QString> {
            if (!servidor)
                return std::nullopt;
            // The connections the server accepted (a peer it refuses is never kept).
            for (QTcpSocket* c :
                 servidor->findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Both tests are needed: the property marks a connection the server kept, and the
                // state shows it is still up. A peer that came and left between two ticks gives no
                // sign.
                if (c->property(ModelosDispositivos::PropriedadeConexao).isValid() &&
                    c->state() == QAbstractSocket::ConnectedState)
                    return QStringLiteral("conexão aceita de %1").arg(c->peerAddress().toString());
            }
            return std::nullopt;
        });
}

// Does the conveyor's whole check by itself, from reading its parameters to adding the finished
// row, over a connection that lives only in this method.
void Autoteste::testarEsteira() {
    opc::ConexaoOpc conexao(std::make_unique<opc::BibliotecaOpc>());
    const LinhaAtual linha = contexto_->linhaAtual();
    contexto_->comConsultas([&](ConsultasJanela& c) {
        db::Query& q = c.Q_ParametrosPLC;
        q.close();
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(linha.codigo_empresa);
        // Uses the station of the result, so a station named in the options is checked with its
        // own PLC parameters.
        q.paramByName(QStringLiteral("estacao")).setAsString(r_.estacao);
        q.open();
        conexao.TagServer = q.fieldByName(QStringLiteral("PLC_TAG_SERVER")).asString();
        conexao.TagIdent = q.fieldByName(QStringLiteral("PLC_TAG_IDENTIFICADOR")).asString();
    });
    DispositivoAutoteste d{QStringLiteral("Esteira"), QStringLiteral("OPC"), conexao.TagServer};
    // Started once, before the first attempt, so the time shown includes failed attempts and the
    // pauses between them.
    relogio_.start();
    const QString pasta = opcoes_.pastaBibliotecaOpc.isEmpty()
                              ? QCoreApplication::applicationDirPath()
                              : opcoes_.pastaBibliotecaOpc;
    // The server may come up during the time limit: tried again every second.
    for (;;) {
        try {
            // Inside the try, so that a library that does not load is reported in the row and
            // tried again like a server that is down.
            conexao.carregarBiblioteca(pasta);
            conexao.ConectarOPC(conexao.TagServer);
            // A handle of -1 means there is no connection; throwing sends this case through the
            // same catch as the other failures.
            if (conexao.myconnectionhandle() == -1)
                throw opc::FalhaOpc(QStringLiteral("o servidor OPC não respondeu"));
            // The item is added before it is read. Whatever value comes back passes, since the
            // check only needs the read to succeed.
            conexao.AdicionarItem(conexao.TagIdent, opc::ConexaoOpc::itemIdentificador);
            const QString valor = conexao.LerItem(opc::ConexaoOpc::itemIdentificador);
            d.passou = true;
            d.msPrimeiroSinal = relogio_.elapsed();
            d.detalhe = QStringLiteral("%1 = \"%2\"").arg(conexao.TagIdent, valor);
        } catch (const std::exception& e) {
            // Each failed attempt overwrites the text, so the row ends with the reason of the last
            // one.
            d.detalhe = QString::fromUtf8(e.what());
        }
        // Runs after success and failure alike, so that each new attempt starts from a closed
        // connection.
        conexao.Desconectar();
        // Stops when the next pause would pass the limit. With 30000 ms, an attempt ending at
        // 28900 is followed by another, while one ending at 29200 is the last. An attempt already
        // begun is not cut short.
        if (d.passou || relogio_.elapsed() + 1000 > opcoes_.prazo.count())
            break;
        // Waits in an event loop, not a sleep, so this thread's events are still delivered during
        // the pause.
        QEventLoop pausa;
        QTimer::singleShot(1000, &pausa, &QEventLoop::quit);
        pausa.exec();
    }
    r_.dispositivos.push_back(d);
}

// Polls the probes together, so the limit is shared: two silent devices cost 30 seconds, not 60.
// Rows already failed without a probe are left as they are.
void Autoteste::aguardar() {
    if (sondas_.empty())
        return;
    relogio_.start();
    QEventLoop laco;
    QTimer tique;
    // The devices deliver in this thread's event loop; a short tick reads what came.
    tique.setInterval(20);
    QObject::connect(&tique, &QTimer::timeout, &laco, [&] {
        bool pendente = false;
        for (Sonda& s : sondas_) {
            if (s.concluida)
                continue;
            // An answered probe is not called again. Its time is that of the tick that saw the
            // sign, so it can be a tick later than the arrival.
            if (const std::optional<QString> sinal = s.sinal()) {
                DispositivoAutoteste& d = r_.dispositivos[s.indice];
                d.passou = true;
                d.detalhe = *sinal;
                d.msPrimeiroSinal = relogio_.elapsed();
                s.concluida = true;
            } else {
                pendente = true;
            }
        }
        // Tested after the probes were polled, so a sign found on the last tick still counts, and
        // even a limit of zero polls each probe once.
        if (!pendente || relogio_.elapsed() >= opcoes_.prazo.count())
            laco.quit();
    });
    tique.start();
    laco.exec();
    // Rows left here keep passou false and msPrimeiroSinal at -1; only the explanation is added.
    for (const Sonda& s : sondas_) {
        if (s.concluida)
            continue;
        DispositivoAutoteste& d = r_.dispositivos[s.indice];
        d.detalhe = QStringLiteral("nenhum sinal em %1").arg(segundos(opcoes_.prazo));
        // Adds the last reported reason in brackets, as in "nenhum sinal em 30,0 s (motivo)". A
        // device that never reported being down has no entry and gets the plain text.
        const auto queda = motivosQueda_.find(s.objeto);
        if (queda != motivosQueda_.end() && !queda->second.isEmpty())
            d.detalhe += QStringLiteral(" (") + queda->second + u')';
    }
}

// Sends the label and adds the printer's row. The row passes when EnviarImpressora returns without
// throwing; it does not tell whether paper came out.
void Autoteste::imprimirEtiqueta() {
    QString destino;
    contexto_->comConsultas([&](ConsultasJanela& c) {
        // With the query closed or without a row, destino stays empty and is handled below as no
        // printer configured.
        if (c.Q_ParametrosProducao.active() && !c.Q_ParametrosProducao.eof())
            destino = platform::trim(
                c.Q_ParametrosProducao.fieldByName(QStringLiteral("porta_impressora_1"))
                    .asString());
    });
    DispositivoAutoteste d{QStringLiteral("Impressora"), QStringLiteral("etiqueta ZPL"), destino};
    if (destino.isEmpty()) {
        d.detalhe = erros::ERROR_9992 +
                    QStringLiteral(" - nenhuma impressora parametrizada para a estação");
        r_.dispositivos.push_back(d);
        return;
    }
    // The label names every device of the line and its result; the printer's own row is
    // the one being written.
    r_.dispositivos.push_back(d);
    const QString zpl = etiquetaComissionamento(r_, QDateTime::currentDateTime());
    // `d` was copied into the vector, so the outcome must be written through this reference. It
    // stays valid because no row is added after it.
    DispositivoAutoteste& impressora = r_.dispositivos.back();

    const library::StationSettings& ajustes = contexto_->servicos().configuracao();
    // The printer follows the station's own settings, not the time limit of the check.
    platform::print::PrazosImpressao prazos;
    prazos.saida = std::chrono::milliseconds(ajustes.printerTimeoutMs);
    prazos.estado = std::chrono::milliseconds(ajustes.printerStatusTimeoutMs);
    // Declared before `canais`, which is built on it, so that it is destroyed after it.
    platform::print::FilaImpressao fila(prazos);
    QStringList mensagens;
    labels::CanaisSaida canais(
        fila, [&mensagens](const QString& texto, int, bool) { mensagens << texto; }, prazos.saida);
    QElapsedTimer relogio;
    relogio.start();
    try {
        canais.EnviarImpressora(zpl, destino);
        impressora.passou = true;
        impressora.msPrimeiroSinal = relogio.elapsed();
        impressora.detalhe = QStringLiteral("etiqueta de comissionamento enviada");
    } catch (const std::exception& e) {
        // The reason kept by the output channel is preferred; the exception's text serves only
        // when there is none.
        const QString motivo =
            canais.motivoFalha().isEmpty() ? QString::fromUtf8(e.what()) : canais.motivoFalha();
        impressora.detalhe = erros::ERROR_9992 + QStringLiteral(" - ") + motivo;
    }
    r_.avisos += mensagens;
}

// Pads on the right; a text longer than the width is kept whole, as leftJustified cuts only when
// asked to.
QString coluna(const QString& texto, qsizetype largura) {
    return texto.leftJustified(largura, u' ');
}

} // namespace

bool ResultadoAutoteste::passou() const {
    // all_of is true for an empty list, so a result without devices has to be ruled out
    // separately.
    return linhaEncontrada && !dispositivos.empty() &&
           std::all_of(dispositivos.begin(), dispositivos.end(),
                       [](const DispositivoAutoteste& d) { return d.passou; });
}

int ResultadoAutoteste::codigoSaida() const {
    // Tested first because passou() is also false for a line not found, which would otherwise give
    // 1.
    if (!linhaEncontrada)
        return 2;
    return passou() ? 0 : 1;
}

ResultadoAutoteste executarAutoteste(library::Servicos& servicos, const OpcoesAutoteste& opcoes) {
    ResultadoAutoteste resultado;
    Autoteste(servicos, opcoes, resultado).executar();
    return resultado;
}

QString textoPrimeiroSinal(const DispositivoAutoteste& d) {
    // Zero is a real time; only a negative value means that no sign came.
    if (d.msPrimeiroSinal < 0)
        return QStringLiteral("-");
    return platform::formatFloatGrouped(double(d.msPrimeiroSinal) / 1000.0, 2) +
           QStringLiteral(" s");
}

QString tabelaAutoteste(const ResultadoAutoteste& r) {
    if (!r.linhaEncontrada)
        return QStringLiteral("Linha de produção %1 não encontrada entre as linhas automatizadas "
                              "ativas que esta sessão pode operar.\n")
            .arg(r.idLinhaProducao, 0, 'f', 0);
    // The 'f' format with no decimals keeps a large id readable: 1234567 would otherwise appear as
    // 1.23457e+06. The last four texts go in through one call, so a "%4" inside a line description
    // is not taken for a placeholder.
    QString texto =
        QStringLiteral("Autoteste da estação %1, linha %2 - %3, equipamento %4, "
                       "%5 (prazo %6)\n")
            .arg(r.estacao)
            .arg(r.idLinhaProducao, 0, 'f', 0)
            .arg(r.descricaoLinha, r.equipamento,
                 r.inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), segundos(r.prazo));
    const QStringList titulos{QStringLiteral("Dispositivo"), QStringLiteral("Tipo"),
                              QStringLiteral("Onde"),        QStringLiteral("Resultado"),
                              QStringLiteral("Sinal em"),    QStringLiteral("Detalhe")};
    // The titles are the first row, so they count in the column widths too. Every row needs as
    // many cells as there are titles, because the widths are indexed by cell position.
    std::vector<QStringList> linhas{titulos};
    for (const DispositivoAutoteste& d : r.dispositivos)
        linhas.push_back({d.dispositivo, d.tipo, d.onde.isEmpty() ? QStringLiteral("-") : d.onde,
                          d.passou ? QStringLiteral("OK") : QStringLiteral("FALHOU"),
                          textoPrimeiroSinal(d), d.detalhe});
    std::vector<qsizetype> larguras(titulos.size(), 0);
    for (const QStringList& l : linhas)
        for (qsizetype i = 0; i < l.size(); ++i)
            larguras[std::size_t(i)] = std::max(larguras[std::size_t(i)], l[i].size());
    for (const QStringList& l : linhas) {
        QString linha;
        // The last cell is left out of the padding, so lines carry no trailing blanks. If
        // "Dispositivo" (11 characters) is the widest, "Leitor" gets 5 blanks and then the 2 that
        // separate columns.
        for (qsizetype i = 0; i + 1 < l.size(); ++i)
            linha += coluna(l[i], larguras[std::size_t(i)]) + QStringLiteral("  ");
        texto += linha + l.last() + u'\n';
    }
    const auto falhas = std::count_if(r.dispositivos.begin(), r.dispositivos.end(),
                                      [](const DispositivoAutoteste& d) { return !d.passou; });
    texto += falhas == 0 ? QStringLiteral("Resultado: todos os %1 dispositivos passaram.\n")
                               .arg(r.dispositivos.size())
                         : QStringLiteral("Resultado: %1 de %2 dispositivos falharam.\n")
                               .arg(falhas)
                               .arg(r.dispositivos.size());
    for (const QString& aviso : r.avisos)
        texto += QStringLiteral("Aviso: ") + aviso + u'\n';
    return texto;
}

QString etiquetaComissionamento(const ResultadoAutoteste& r, const QDateTime& quando) {
    // Field data cannot hold the ZPL command characters.
    const auto campo = [](QString t) { return t.replace(u'^', u' ').replace(u'~', u' '); };
    // ^XA opens the label and ^CI28 selects UTF-8, which the accented texts below need.
    QString zpl = QStringLiteral("^XA\n^CI28\n");
    int y = 30;
    // Writes one line and moves down by its height plus 12 dots: the title at 30 with height 36
    // puts the next line at 78, and a height of 28 puts the following one at 118. The text is
    // inserted last, so a "%" in it is not read as a placeholder.
    const auto texto = [&](const QString& t, int altura) {
        zpl += QStringLiteral("^FO30,%1^A0N,%2,%2^FD%3^FS\n").arg(y).arg(altura).arg(campo(t));
        y += altura + 12;
    };
    texto(QStringLiteral("AUTOTESTE DE COMISSIONAMENTO"), 36);
    texto(QStringLiteral("Estação: ") + r.estacao, 28);
    texto(QStringLiteral("Linha: %1 - %2").arg(r.idLinhaProducao, 0, 'f', 0).arg(r.descricaoLinha),
          28);
    texto(QStringLiteral("Equipamento: ") + r.equipamento, 28);
    for (const DispositivoAutoteste& d : r.dispositivos) {
        // The printer's result is not known while its own label is being made. The name must stay
        // equal to the one imprimirEtiqueta gives its row.
        if (d.dispositivo == u"Impressora")
            continue;
        texto(QStringLiteral("%1 (%2): %3")
                  .arg(d.dispositivo, d.onde,
                       d.passou ? QStringLiteral("OK") : QStringLiteral("FALHOU")),
              24);
    }
    texto(QStringLiteral("Data/hora: ") + quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
          28);
    // ^XZ closes the format; the printer needs it to print the label.
    zpl += QStringLiteral("^XZ");
    return zpl;
}

} // namespace station
