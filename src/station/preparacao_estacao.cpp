/*
 * Reopens the station window's queries whenever the line, company or workstation they depend on
 * changes. The current line is the row on which Q_Empresa stands, so abrirLinhas has to open that
 * query before escolherLinha can search it. A successful choice leads on to abrirProcessos.
 */
#include "station/preparacao_estacao.h"

#include "station/station_context.h"

namespace station {

void abrirLinhas(StationContext& contexto) {
    contexto.comConsultas([](ConsultasJanela& c) {
        c.Q_Empresa.close();
        c.Q_Empresa.open();
        c.Q_ValidaTodasLinhasAplipack.close();
        c.Q_ValidaTodasLinhasAplipack.open();
        c.Q_Empresa.first();
    });
}

bool escolherLinha(StationContext& contexto, double idLinhaProducao) {
    const bool achou = contexto.comConsultas([idLinhaProducao](ConsultasJanela& c) {
        db::Query& q = c.Q_Empresa;
        // Returning from inside the loop leaves the cursor on the matching row, which is what
        // selects the line. A failed search has run to the end, so the cursor is put back on the
        // first row.
        for (q.first(); !q.eof(); q.next()) {
            if (q.fieldByName(QStringLiteral("id_linha_producao")).asFloat() == idLinhaProducao)
                return true;
        }
        q.first();
        return false;
    });
    // Called after the lambda has returned, because abrirProcessos enters comConsultas itself.
    if (achou)
        abrirProcessos(contexto);
    return achou;
}

void abrirProcessos(StationContext& contexto) {
    const LinhaAtual linha = contexto.linhaAtual();
    contexto.comConsultas([&](ConsultasJanela& c) {
        c.Q_Processo.close();
        c.Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO"))
            .setAsFloat(linha.id_linha_producao);
        c.Q_Processo.open();
    });
}

void abrirParametros(StationContext& contexto, double codigoEmpresa, const QString& estacao) {
    contexto.comConsultas([&](ConsultasJanela& c) {
        // Both queries are closed before their parameters are set, so that opening them runs them
        // with the new values.
        c.Q_Parametros.close();
        c.Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
        c.Q_Parametros.open();
        c.Q_ParametrosProducao.close();
        c.Q_ParametrosProducao.paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setAsFloat(codigoEmpresa);
        c.Q_ParametrosProducao.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
        c.Q_ParametrosProducao.open();
    });
}

} // namespace station
