/*
 * Runs the station's production cycle against a private copy of the plant, one box per call. The
 * constructor fills the copy through a libpq session and then attaches that same session to the
 * "Data_Base" connection, so the setup and the library's statements share it. After that caixa
 * builds a controller text for a pre-label and hands it to the cycle.
 */
#include "support/ciclo_na_planta.h"

#include "platform/db/connection.h"
#include "station/ciclo/ciclo_producao.h"
#include "station/leitura/consultas_thread.h"
#include "station/station_context.h"
#include "support/planta_bench.h"

#include <stdexcept>

namespace bench_support {

CicloNaPlanta::CicloNaPlanta(const std::string& prefixo, long long primeira, long preEtiquetas,
                             const std::function<void(PGconn*)>& preparar)
    : copia_(prefixo)
    , primeira_(primeira)
    , preEtiquetas_(preEtiquetas) {
    sessao_ = conectar(copia_.nome());
    exec(sessao_, "select norva.set_nls_parameters()");
    if (preparar)
        preparar(sessao_);
    // g starts at 1, hence primeira - 1: with primeira 5000 and 3 pre-labels the ids are 5000,
    // 5001 and 5002.
    exec(sessao_, "INSERT INTO norva_pcp.pre_etiqueta (id_pre_etiqueta, id_linha_producao, "
                  "sequencial_produto, amostra) SELECT " +
                      std::to_string(primeira - 1) + " + g, 4, 1001, 'N' FROM generate_series(1, " +
                      std::to_string(preEtiquetas) + ") g");
    exec(sessao_, "UPDATE norva_pcp.item_tabela_pcp SET quantidade_produzir = 1e12 "
                  "WHERE id_item_tabela_pcp = 10011");
    // Comes after the inserts, so that the planner's statistics include the new rows.
    exec(sessao_, "ANALYZE");
    db::connection(QStringLiteral("Data_Base")).attach(sessao_);

    contexto_ = std::make_unique<station::StationContext>(bench_support::servicosSuite());
    abrirLinha(*contexto_, 4, QStringLiteral("ESTACAO-BENCH"));
    consultas_ = std::make_unique<station::ConsultasThread>(bench_support::conexaoSuite());
    ciclo_ = std::make_unique<station::CicloProducao>(*contexto_, *consultas_);
    campos_.vEsteira = QStringLiteral("Serial");
}

CicloNaPlanta::~CicloNaPlanta() {
    // The cycle was built on the other two objects, so it goes first.
    ciclo_.reset();
    consultas_.reset();
    contexto_.reset();
    db::Connection& c = db::connection(QStringLiteral("Data_Base"));
    c.close();
    // Detached before PQfinish frees the session. The copy itself is dropped afterwards, when
    // copia_ is destroyed.
    c.attach(nullptr);
    PQfinish(sessao_);
}

station::ResultadoTurno CicloNaPlanta::caixa(long n, const QString& gramas) {
    if (n < 0 || n >= preEtiquetas_)
        throw std::runtime_error("the run used every pre-label of the plant");
    // campos_ is reused, so what the previous box left is cleared first.
    campos_.vERRO.clear();
    campos_.numero_op.clear();
    campos_.vIdLoteEntrada = 0;
    campos_.data_producao = {};
    ciclo_->ZeraVariaveis();
    campos_.FRetorno = rules::lerTextoEstacao(
        QStringLiteral("000100101%1R1010%%2g").arg(primeira_ + n).arg(gramas));
    return ciclo_->processar(campos_);
}

} // namespace bench_support
