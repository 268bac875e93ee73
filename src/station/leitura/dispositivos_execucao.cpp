#include "station/leitura/dispositivos_execucao.h"

#include "devices/reconexao_dispositivo.h"
#include "station/station_context.h"

namespace station {

DispositivosExecucao::~DispositivosExecucao() {
    pararReconexoes();
    // deleteLater may be called from any thread; the deletion itself happens in the
    // device's thread, after the closing calls already queued there.
    for (const QPointer<QObject>& item : itens_)
        if (QObject* dispositivo = item.data())
            dispositivo->deleteLater();
}

void DispositivosExecucao::manterAberto(QObject* dispositivo, StationContext& contexto) {
    if (!dispositivo)
        return;
    // A child of the device, so it goes with it.
    auto* reconexao = new devices::ReconexaoDispositivo(dispositivo);
    const auto monitorar = [&contexto](const QString& linha) { contexto.Monitoragem(linha); };
    QObject::connect(reconexao, &devices::ReconexaoDispositivo::caiu, &contexto, monitorar);
    QObject::connect(reconexao, &devices::ReconexaoDispositivo::voltou, &contexto, monitorar);
    QObject::connect(reconexao, &devices::ReconexaoDispositivo::estadoAlterado, &contexto,
                     [&contexto](const devices::EstadoDispositivo& estado) {
                         contexto.informarDispositivo(estado);
                     });
    {
        std::lock_guard lock(reconexoesMutex_);
        reconexoes_.emplace_back(reconexao);
    }
    reconexao->iniciar();
}

void DispositivosExecucao::pararReconexoes() {
    std::lock_guard lock(reconexoesMutex_);
    for (const QPointer<devices::ReconexaoDispositivo>& reconexao : reconexoes_)
        if (devices::ReconexaoDispositivo* r = reconexao.data())
            r->parar();
}

} // namespace station
