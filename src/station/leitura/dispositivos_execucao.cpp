#include "station/leitura/dispositivos_execucao.h"

namespace station {

DispositivosExecucao::~DispositivosExecucao() {
    // deleteLater may be called from any thread; the deletion itself happens in the
    // device's thread, after the closing calls already queued there.
    for (const QPointer<QObject>& item : itens_)
        if (QObject* dispositivo = item.data())
            dispositivo->deleteLater();
}

} // namespace station
