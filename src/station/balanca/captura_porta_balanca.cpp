/*
 * Records the raw bytes a station's scale sends, with the time each chunk arrived, and saves them
 * as a capture file. Opening reads the station's parameters, connects by TCP or serial and hooks
 * the device's readyRead, so recording needs a running event loop. The chunks stay in memory after
 * closing, until the next opening discards them.
 */
#include "station/balanca/captura_porta_balanca.h"

#include "devices/port_setup.h"
#include "library/database_functions.h"

#include <QSaveFile>
#include <QSerialPort>
#include <QTcpSocket>
#include <stdexcept>

namespace station {

CapturaPortaBalanca::CapturaPortaBalanca(library::Servicos& servicos, QObject* parent)
    : QObject(parent)
    , servicos_(servicos) {}

CapturaPortaBalanca::~CapturaPortaBalanca() {
    fechar();
}

// Starts a fresh capture, so save the previous one first. Both failure results leave no device
// open.
CapturaPortaBalanca::Abertura CapturaPortaBalanca::abrir(const QString& estacao) {
    fechar();
    captura_ = {};
    captura_.estacao = estacao.isEmpty() ? library::NomeEstacao() : estacao;
    devices::TParametrizacaoPeriferico& p = captura_.parametros;
    db::Connection& base = servicos_.conexao();
    devices::CarregarParametrosPeriferico(base, qint32(library::EmpresaAtual(base).toInteger()),
                                          captura_.estacao, 0, p);
    if (!p.Parametrizado)
        return Abertura::SemBalanca;
    // The station reads fixed-position frames only; a replay tries the parser's other
    // modes when asked to, not because the database row happens to carry them.
    p.protocoloCapturaPeso = 0;
    p.FormaEnvioPeso = 0;
    p.PosicaoInicioIndicadorPesagem = 0;

    const bool rede = p.balancaComunicacao == u"I";
    if (rede)
        dispositivo_ = std::make_unique<QTcpSocket>();
    else
        dispositivo_ = std::make_unique<QSerialPort>();
    platform::OperatorMessages& avisos = servicos_.mensagens();
    const bool aberta = devices::ConfigurarBalanca(dispositivo_.get(), p, avisos);
    // Over TCP the wait for the connection decides and the result of ConfigurarBalanca is not
    // used; for serial that result is the answer.
    if (rede ? !devices::AguardarConexaoSocket(static_cast<QTcpSocket*>(dispositivo_.get()), avisos)
             : !aberta) {
        fechar();
        return Abertura::Falhou;
    }
    captura_.inicio = QDateTime::currentDateTime();
    relogio_.start();
    connect(dispositivo_.get(), &QIODevice::readyRead, this, [this] {
        const QByteArray bytes = dispositivo_->readAll();
        if (bytes.isEmpty())
            return;
        // Chunks are kept as they arrived, not joined: reads at 0 and 150 ms make two entries,
        // timed from the opening.
        captura_.trechos.push_back({relogio_.elapsed(), bytes});
        emit recebido(bytes.size());
    });
    return Abertura::Aberta;
}

void CapturaPortaBalanca::fechar() {
    if (!dispositivo_)
        return;
    // Disconnected first, so that nothing signalled while closing reaches the recording lambda.
    dispositivo_->disconnect(this);
    devices::FecharDispositivo(dispositivo_.get());
    dispositivo_.reset();
}

QString CapturaPortaBalanca::descricaoPorta() const {
    const devices::TParametrizacaoPeriferico& p = captura_.parametros;
    return p.balancaComunicacao == u"I" ? p.balancaIP + u':' + QString::number(p.balancaIpPorta)
                                        : p.PortaComunicacao;
}

qint64 CapturaPortaBalanca::bytesGravados() const {
    qint64 total = 0;
    for (const auto& t : captura_.trechos)
        total += t.bytes.size();
    return total;
}

// QSaveFile replaces the target only on commit, so a failed save leaves an existing file as it
// was. Both failures throw runtime_error.
void CapturaPortaBalanca::gravar(const QString& arquivo) const {
    QSaveFile destino(arquivo);
    if (!destino.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(arquivo, destino.errorString())
                                     .toStdString());
    devices::gravarCaptura(captura_, destino);
    if (!destino.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(arquivo, destino.errorString())
                                     .toStdString());
}

} // namespace station
