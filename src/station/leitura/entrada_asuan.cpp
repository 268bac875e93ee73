/*
 * Polls a conveyor controller through OPC items and turns the character codes it presents into a
 * station reading. LeituraEquipamento first serves the pause owed by the previous poll, then
 * consultar checks the data-ready item and, when it is "1", gathers the data items into one text.
 * Aguardando and Sincronizar answer through the ready item. Read failures are recorded in
 * campos.vERRO and slow the polling down, write failures are only logged, and a connection closed
 * by a stop ends the poll without an error.
 */
#include "station/leitura/entrada_asuan.h"

#include "station/ciclo/codigos_erro.h"
#include "station/leitura/campos_leitura.h"
#include "station/log_categories.h"
#include "station/opc/biblioteca_opc.h"
#include "station/opc/conexao_opc.h"
#include "station/opc/preparacao_opc.h"
#include "station/station_context.h"

#include <condition_variable>
#include <mutex>

namespace station {

namespace {

using opc::ConexaoOpc;

// Waits for the time or a stop, whichever comes first, without using the CPU.
void pausar(std::stop_token parada, std::chrono::milliseconds duracao) {
    // Nobody else knows this mutex or condition variable, and the predicate stays false, so only
    // the time or the stop token can end the wait; a spurious wake-up just goes back to sleep.
    std::mutex mutex;
    std::condition_variable_any acordar;
    std::unique_lock trava(mutex);
    acordar.wait_for(trava, parada, duracao, [] { return false; });
}

} // namespace

// Works from left to right through blanks, one sign, a base prefix and digits up to the end of the
// text. "65", " +65", "$41" and "0x41" all give the letter A (4 * 16 + 1 = 65), while "65 " is
// refused because a trailing blank is not a digit.
std::optional<QChar> caractereDoCodigo(const QString& valor) {
    qsizetype i = 0;
    while (i < valor.size() && valor.at(i) == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < valor.size() && (valor.at(i) == QLatin1Char('+') || valor.at(i) == QLatin1Char('-'))) {
        negativo = valor.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < valor.size() && valor.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < valor.size() && valor.at(i) == QLatin1Char('0') &&
               (valor.at(i + 1) == QLatin1Char('x') || valor.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Reached with nothing left for an empty value, a lone sign, or a bare "$" or "0x"; without
    // this check they would count as code 0.
    if (i == valor.size())
        return std::nullopt;
    qint64 numero = 0;
    for (; i < valor.size(); ++i) {
        const char16_t c = valor.at(i).unicode();
        int digito = -1;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        if (digito < 0)
            return std::nullopt;
        numero = numero * base + digito;
        // Tested after each digit, so numero is at most 65535 * 16 + 15 before it is refused, and
        // a long run of digits cannot overflow.
        if (numero > 0xFFFF)
            return std::nullopt;
    }
    // "-0" is still the number 0 and passes; any other negative value has no character.
    if (negativo && numero != 0)
        return std::nullopt;
    return QChar(char16_t(numero));
}

// Takes over the connection, which must not be null: the methods use it without checking.
EntradaAsuan::EntradaAsuan(StationContext& contexto, std::unique_ptr<ConexaoOpc> conexao)
    : contexto_(contexto)
    , conexao_(std::move(conexao)) {}

// Defined here because the header only forward-declares ConexaoOpc, and unique_ptr needs the
// complete type to delete it.
EntradaAsuan::~EntradaAsuan() = default;

rules::LeituraCaixa EntradaAsuan::LeituraEquipamento(std::stop_token parada,
                                                     CamposLeitura& campos) {
    campos.vERRO.clear();
    // The pause is served at the start of the next poll, not at the end of the failed one, so the
    // caller gets its result at once.
    if (pausaPendente_.count() > 0)
        pausar(parada, pausaPendente_);
    pausaPendente_ = {};
    if (parada.stop_requested())
        return {};
    QString leitura;
    try {
        leitura = consultar(campos);
    } catch (const opc::ConexaoEncerrada&) {
        // Disconnected by the stop that is about to reach this thread.
        pausaPendente_ = pausaAposFalha;
        return {};
    }
    // An error comes first, so a failed poll waits 1000 ms even though its text is usually empty;
    // an idle one waits 50 ms, and a box that was read waits not at all.
    if (!campos.vERRO.isEmpty())
        pausaPendente_ = pausaAposFalha;
    else if (leitura.isEmpty())
        pausaPendente_ = pausaSemCaixa;
    // The conveyor's codes spell the box in the station text's layout.
    return rules::lerTextoEstacao(leitura);
}

QString EntradaAsuan::consultar(CamposLeitura& campos) {
    contexto_.Monitoragem(
        QStringLiteral("Info: Aguardando DTR = 1 para inciar leitura da tag's \"GetValue "
                       "myitemdata99\""));
    // Starts as "0" so that a failed read of the item counts as no box waiting: the function then
    // returns empty, with ERROR_9996 set.
    QString dtr = QStringLiteral("0");
    try {
        dtr = conexao_->LerItem(ConexaoOpc::itemIdentificador);
    } catch (const opc::ConexaoEncerrada&) {
        // Passed on untouched, so that a disconnection is not recorded as a failed read;
        // LeituraEquipamento handles it.
        throw;
    } catch (const std::exception& e) {
        qCDebug(lcOpc).noquote() << "data-ready item:" << e.what();
        campos.vERRO = erros::ERROR_9996;
    }
    contexto_.Monitoragem(QStringLiteral("Valor DTR = ") + dtr);
    if (dtr != QLatin1String("1"))
        return {};

    contexto_.Monitoragem(QStringLiteral("Try Balança DATA"));
    QString leitura;
    try {
        // The upper bound is included: with QtdeTagLeitura at 3, the items 0 to 3 are read.
        for (int i = 0; i <= conexao_->QtdeTagLeitura; ++i) {
            const QString valor = conexao_->LerItem(i);
            contexto_.Monitoragem(
                QStringLiteral("\"GetValue myitemdata%1\" : valor retornado ").arg(i) + valor);
            // An empty item adds no character and is no error; the characters after it move up one
            // place.
            if (valor.isEmpty())
                continue;
            const std::optional<QChar> caractere = caractereDoCodigo(valor);
            if (!caractere)
                throw opc::FalhaOpc(QStringLiteral("not a character code: ") + valor);
            leitura += *caractere;
        }
        contexto_.Monitoragem(QStringLiteral("String Lida Atual = ") + leitura);
        contexto_.Monitoragem(QStringLiteral("FStringAnterior = ") + campos.FStringAnterior);
        // The controller is still presenting the box already taken.
        if (leitura == campos.FStringAnterior)
            leitura.clear();
        contexto_.Monitoragem(QStringLiteral("Valor Retorno Balanca: ") + leitura);
    } catch (const opc::ConexaoEncerrada&) {
        throw;
    } catch (const std::exception& e) {
        qCDebug(lcOpc).noquote() << "data items:" << e.what();
        campos.vERRO = erros::ERROR_9997;
    }
    // After a failure part of the way through, this still returns the characters gathered so far;
    // vERRO is what marks them as incomplete.
    return leitura;
}

void EntradaAsuan::Aguardando() {
    escrever(ConexaoOpc::itemPronto, QStringLiteral("1"));
    contexto_.definirProgresso(QStringLiteral("ERP Disponível - Aguardando Retorno..."));
    contexto_.Monitoragem(QStringLiteral("DSR: ") + conexao_->TagWrite + QStringLiteral(" = 1"));
}

void EntradaAsuan::Sincronizar() {
    escrever(ConexaoOpc::itemPronto, QStringLiteral("0"));
    contexto_.definirProgresso(QStringLiteral("Processando Retorno..."));
    contexto_.Monitoragem(QStringLiteral("DSR: ") + conexao_->TagWrite + QStringLiteral(" = 0"));
    // The station takes the data-ready item down itself, so the next poll finds no box until the
    // item is "1" again.
    escrever(ConexaoOpc::itemIdentificador, QStringLiteral("0"));
    // The line names the data items' base name, as the plant's monitor always has.
    contexto_.Monitoragem(QStringLiteral("DTR: ") + conexao_->TagRead + QStringLiteral(" = 0"));
}

void EntradaAsuan::Desconectar() {
    conexao_->Desconectar();
}

void EntradaAsuan::EscreverItem(int numero, const QString& texto) {
    escrever(numero, texto);
}

// The handshake runs in the main thread: a controller that does not answer must not bring
// the window down; the next poll reports it.
void EntradaAsuan::escrever(int numero, const QString& texto) {
    try {
        conexao_->EscreverItem(numero, texto);
    } catch (const std::exception& e) {
        qCWarning(lcOpc).noquote() << "writing OPC item" << numero << "failed:" << e.what();
    }
}

std::unique_ptr<EntradaLinha> criarEntradaAsuan(StationContext& contexto,
                                                ConsultasThread& consultas, CamposLeitura& campos,
                                                const QString& pastaBiblioteca,
                                                opc::FabricaClienteOpc fabrica) {
    std::unique_ptr<opc::ClienteOpc> cliente = fabrica ? fabrica() : nullptr;
    // Covers both an empty factory and one that returns null.
    if (!cliente)
        cliente = std::make_unique<opc::BibliotecaOpc>();
    auto conexao = std::make_unique<ConexaoOpc>(std::move(cliente));
    opc::prepararConexaoOpc(*conexao, contexto, consultas, campos, pastaBiblioteca);
    return std::make_unique<EntradaAsuan>(contexto, std::move(conexao));
}

} // namespace station
