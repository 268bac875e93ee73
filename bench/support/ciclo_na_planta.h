#pragma once

#include "station/ciclo/processador_turno.h"
#include "station/leitura/campos_leitura.h"
#include "support/planta_bench.h"

#include <QString>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <string>

namespace station {
class CicloProducao;
class StationContext;
struct ConsultasThread;
} // namespace station

namespace bench_support {

// A copy of the demo plant whose line 4 has `preEtiquetas` pre-labels from `primeira` on,
// for order 1001's item 10011 (product 100101) which never completes, and the production
// cycle on it, run on the library's connection as the station's. `preparar` runs on the
// copy's session before anything else (to take indexes away, for instance).
class CicloNaPlanta {
public:
    CicloNaPlanta(const std::string& prefixo, long long primeira, long preEtiquetas,
                  const std::function<void(PGconn*)>& preparar = {});
    ~CicloNaPlanta();
    CicloNaPlanta(const CicloNaPlanta&) = delete;
    CicloNaPlanta& operator=(const CicloNaPlanta&) = delete;

    // The box on pre-label `primeira + n` (n from 0): 10 pieces of 100101 at `gramas` gross.
    station::ResultadoTurno caixa(long n, const QString& gramas);

    PGconn* sessao() const { return sessao_; }
    const std::string& banco() const { return copia_.nome(); }
    long preEtiquetas() const { return preEtiquetas_; }
    long long primeira() const { return primeira_; }

private:
    CopiaPlanta copia_;
    long long primeira_;
    long preEtiquetas_;
    PGconn* sessao_ = nullptr;
    std::unique_ptr<station::StationContext> contexto_;
    std::unique_ptr<station::ConsultasThread> consultas_;
    std::unique_ptr<station::CicloProducao> ciclo_;
    station::CamposLeitura campos_;
};

} // namespace bench_support
