#pragma once

#include "labels/geracao/passos_etiqueta.h"
#include "platform/print/prazos_impressao.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace platform::print {
class FilaImpressao;
}

namespace labels {

class CanaisSaida;
struct CabecalhoLayout;

struct OpcoesImpressaoLayouts {
    // Where label files are written; empty: the user's private folder in the system's
    // temporary folder.
    QString pastaTemporaria;
    // The clock of the time-stamped file names; empty: the local clock.
    std::function<QDateTime()> agora;
    // A port, device or file that has not taken a label within this failed it.
    std::chrono::milliseconds prazoPorta = platform::print::PrazosImpressao{}.saida;
};

// Prints a label with the request's main or secondary layout: template layouts through
// ImprimirLayout, field-list layouts rendered by the database into a label file (or one
// text when they hold Unicode fields) and sent to the request's printer. Shared by every
// run of the process; each call works on its run's own state.
class ImpressaoLayouts final : public ImpressaoEtiqueta {
public:
    explicit ImpressaoLayouts(std::shared_ptr<platform::print::FilaImpressao> fila,
                              OpcoesImpressaoLayouts opcoes = {});

    // Sets contexto.etiquetaImpressa to the result, and contexto.motivoFalha when the
    // label did not come out because a send failed. A layout that does not exist raises
    // after its message, which ends the run.
    bool ImprimirEtiqueta(ContextoEtiqueta& contexto, bool secundaria) override;

private:
    bool imprimirModelo(ContextoEtiqueta& contexto, const CabecalhoLayout& layout,
                        CanaisSaida& canais);
    bool imprimirListaCampos(ContextoEtiqueta& contexto, const CabecalhoLayout& layout,
                             CanaisSaida& canais);
    bool montarEtiqueta(ContextoEtiqueta& contexto, const CabecalhoLayout& layout,
                        CanaisSaida& canais, const QString& arquivo);

    std::shared_ptr<platform::print::FilaImpressao> fila_;
    OpcoesImpressaoLayouts opcoes_;
};

} // namespace labels
