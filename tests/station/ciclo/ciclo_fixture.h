#pragma once

#include "library/database_functions.h"
#include "platform/os/format_settings.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/campos_leitura.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"
#include "support/test_database.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace cycle_tests {

// A station reading: product code, pre-label, temperature "R", line type "1", pieces and
// the gross weight in grams.
inline QString leitura(const QString& produto, const QString& preEtiqueta, const QString& pecas,
                       const QString& gramas) {
    return produto.rightJustified(9, u'0') + preEtiqueta.rightJustified(10, u'0') +
           QStringLiteral("R10") + pecas + QStringLiteral("%") + gramas + QStringLiteral("g");
}

// The cycle on the demo plant, run as the reading thread runs it: the station window's
// queries opened for a line, the thread's query copies, the monitor log collected.
class CicloTest : public testing_support::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        contexto = std::make_unique<station::StationContext>(testing_support::servicosSuite());
        contexto->monitorando = true;
        contexto->setNomeEstacao(QStringLiteral("ESTACAO-TESTE"));
        QObject::connect(contexto.get(), &station::StationContext::linhaMonitorada,
                         [this](const QString& linha) { monitor << linha.mid(25); });
        // The demo plant's day of production is not this test's.
        exec(QStringLiteral("delete from norva_pcp.producao_automatica; "
                            "delete from norva_pcp.lote_entrada; "
                            "select setval('norva_pcp.sq_numero_caixa', 1, false)"));
        consultas = std::make_unique<station::ConsultasThread>(testing_support::conexaoSuite());
        criarCiclo();
        selecionarLinha(4);
    }

    void TearDown() override {
        ciclo.reset();
        consultas.reset();
        contexto.reset();
        DatabaseTest::TearDown();
    }

    void criarCiclo(station::EtiquetasCiclo* etiquetas = nullptr,
                    station::SeparacaoLote* separacao = nullptr) {
        ciclo = std::make_unique<station::CicloProducao>(
            *contexto, *consultas,
            [this] {
                return relogio ? *relogio
                               : library::DataHoraServidor(testing_support::conexaoSuite());
            },
            etiquetas, separacao);
    }

    // A new run, as the station starts one every 25 minutes and after a failure: the
    // thread's queries and the cycle are made again, so what a run reads once is read anew.
    void novaExecucao() {
        ciclo.reset();
        consultas = std::make_unique<station::ConsultasThread>(testing_support::conexaoSuite());
        criarCiclo();
    }

    // The window's line picker on line `id`, its company's parameters and its process.
    void selecionarLinha(int id) {
        contexto->comConsultas([&](station::ConsultasJanela& c) {
            c.Q_Empresa.close();
            c.Q_Empresa.open();
            for (c.Q_Empresa.first(); !c.Q_Empresa.eof(); c.Q_Empresa.next()) {
                if (c.Q_Empresa.fieldByName(QStringLiteral("id_linha_producao")).asInteger() == id)
                    break;
            }
            c.Q_Parametros.close();
            c.Q_Parametros.paramByName(QStringLiteral("codigo_empresa"))
                .setAsFloat(c.Q_Empresa.fieldByName(QStringLiteral("codigo_empresa")).asFloat());
            c.Q_Parametros.open();
            c.Q_Processo.close();
            c.Q_Processo.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsFloat(id);
            c.Q_Processo.open();
        });
        campos.vEsteira = contexto->linhaAtual().fornecedor_esteira_automat;
    }

    // One turn as the frame runs it: the per-box reset, the reading (with what a line input
    // found of its pre-label, if anything), the checks.
    station::ResultadoTurno
    turno(const QString& reading,
          std::optional<station::CamposLeitura::PreEtiquetaEncontrada> encontrada = {}) {
        campos.vERRO.clear();
        campos.FRetorno = {};
        campos.preEtiquetaEncontrada = encontrada;
        campos.numero_op.clear();
        campos.vIdLoteEntrada = 0;
        campos.data_producao = {};
        ciclo->ZeraVariaveis();
        monitor.clear();
        campos.FRetorno = rules::lerTextoEstacao(reading);
        return ciclo->processar(campos);
    }

    QString consultar(const QString& sql) const { return testing_support::scalar(admin(), sql); }
    int contar(const QString& sql) const { return consultar(sql).toInt(); }

    std::unique_ptr<station::StationContext> contexto;
    std::unique_ptr<station::ConsultasThread> consultas;
    std::unique_ptr<station::CicloProducao> ciclo;
    station::CamposLeitura campos;
    QStringList monitor;
    std::optional<double> relogio;
};

} // namespace cycle_tests
