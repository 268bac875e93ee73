/*
 * Carries out the OPC set-up of a run in stages: library and tag names, connection, the two
 * handshake items, then the data items. A failed stage does not end the set-up; it is logged and
 * marked, and the next stage is still tried. The marks share campos.vERRO, so the last failure is
 * the one left there. With the library absent, for instance, ERROR_9994 is followed by ERROR_9995
 * from the connection and ERROR_9996 from the items.
 */
#include "station/opc/preparacao_opc.h"

#include "devices/port_setup.h"
#include "platform/messages/operator_messages.h"
#include "platform/os/thread_handoff.h"
#include "station/ciclo/codigos_erro.h"
#include "station/ciclo/producao_automatica.h"
#include "station/leitura/campos_leitura.h"
#include "station/log_categories.h"
#include "station/opc/conexao_opc.h"
#include "station/station_context.h"

namespace station::opc {

namespace {

// Groups the objects a failure has to touch. marcar must come before gravar, because the row takes
// its text from campos.vERRO.
struct Registro {
    StationContext& contexto;
    ConsultasThread& consultas;
    CamposLeitura& campos;

    // A set-up error: the window must not restart the station by itself.
    void marcar(const QString& erro) {
        campos.vERRO = erro;
        contexto.vErroThread = true;
        contexto.vReiniciaThread = false;
    }

    void gravar(const db::Variant& linha) {
        LinhaProducaoAutomatica registro;
        registro.id_linha_producao = linha;
        registro.mensagem_erro = campos.vERRO;
        gravarProducaoAutomatica(consultas, registro);
    }
};

// The query is closed before its parameters change and then opened again, so the names come from
// the current company and station. If it raises before the fields are read, the names in conexao
// stay as they were.
void lerNomes(ConexaoOpc& conexao, StationContext& contexto, const LinhaAtual& linha) {
    const QString estacao = contexto.nomeEstacao();
    contexto.comConsultas([&](ConsultasJanela& c) {
        db::Query& q = c.Q_ParametrosPLC;
        q.close();
        q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(linha.codigo_empresa);
        q.paramByName(QStringLiteral("estacao")).setAsString(estacao);
        q.open();
        conexao.TagServer = q.fieldByName(QStringLiteral("PLC_TAG_SERVER")).asString();
        conexao.TagIdent = q.fieldByName(QStringLiteral("PLC_TAG_IDENTIFICADOR")).asString();
        conexao.TagRead = q.fieldByName(QStringLiteral("PLC_TAG_READ_ITEM1")).asString();
        conexao.TagWrite = q.fieldByName(QStringLiteral("PLC_TAG_WRITE_ITEM1")).asString();
    });
}

} // namespace

void prepararConexaoOpc(ConexaoOpc& conexao, StationContext& contexto, ConsultasThread& consultas,
                        CamposLeitura& campos, const QString& pastaBiblioteca) {
    Registro registro{contexto, consultas, campos};
    const LinhaAtual linha = contexto.linhaAtual();
    // Rows about the library or the data items as a whole carry this line; rows about a single
    // item carry campos.vLinhaProducao.
    const db::Variant linhaJanela(linha.id_linha_producao);

    conexao.QtdeTagLeitura = 31;
    // Loading and reading the names share one try, so a library that does not load also leaves the
    // names unread.
    try {
        conexao.carregarBiblioteca(pastaBiblioteca);
        lerNomes(conexao, contexto, linha);
    } catch (const std::exception& e) {
        qCWarning(lcOpc).noquote() << "OPC library or tag names:" << e.what();
        registro.marcar(erros::ERROR_9994);
        registro.gravar(linhaJanela);
    }

    try {
        conexao.ConectarOPC(conexao.TagServer);
        // An unreachable server arrives as -1 and other failures as exceptions. Both are marked
        // ERROR_9995 and neither writes a row, but only the first warns the operator and requests
        // a stop.
        if (conexao.myconnectionhandle() == -1) {
            contexto.mensagens().warning(devices::tituloAdvertencia(), erros::ERROR_9995);
            // Queued: the stop reaches the window once this creation has returned, as if
            // the operator had pressed the stop button right after the start.
            platform::callInThreadOf(&contexto, [&contexto] { contexto.solicitarParada(); });
            registro.marcar(erros::ERROR_9995);
        }
    } catch (const std::exception& e) {
        qCWarning(lcOpc).noquote() << "OPC connection:" << e.what();
        registro.marcar(erros::ERROR_9995);
    }

    // Catches per item, so one refused name does not keep the others from being added. The row is
    // written inside the handler, so a failure to write it leaves the lambda.
    const auto adicionar = [&](const QString& nome, int numero) {
        try {
            conexao.AdicionarItem(nome, numero);
        } catch (const std::exception& e) {
            qCWarning(lcOpc).noquote() << "OPC item" << nome << e.what();
            registro.marcar(erros::ERROR_9996);
            registro.gravar(db::Variant(campos.vLinhaProducao));
        }
    };
    // Items 98 and 99 share the handle map with the data items and lie above their range of 0 to
    // 31, so the numbers do not collide.
    adicionar(conexao.TagWrite, ConexaoOpc::itemPronto);
    adicionar(conexao.TagIdent, ConexaoOpc::itemIdentificador);
    // Refused items are already dealt with inside adicionar; what arrives here is mainly a failure
    // to write an item's row. For the two handshake items above, the same failure leaves the
    // function.
    try {
        // The upper bound is included: 31 gives 32 items, from "TAG[0]" to "TAG[31]" for a TagRead
        // of "TAG", and the index is also the item number.
        for (int i = 0; i <= conexao.QtdeTagLeitura; ++i)
            adicionar(conexao.TagRead + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'),
                      i);
    } catch (const std::exception& e) {
        qCWarning(lcOpc).noquote() << "OPC data items:" << e.what();
        registro.marcar(erros::ERROR_9993);
        registro.gravar(linhaJanela);
    }
}

} // namespace station::opc
