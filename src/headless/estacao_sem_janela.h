#pragma once

#include "station/controle/controlador_estacao.h"

#include <QDate>
#include <QString>

namespace library {
class Servicos;
}

namespace headless {

class SaidaConsole;

struct OpcoesSemJanela {
    double idLinhaProducao = 0;
    // Empty: the server's production day, as the window starts.
    QDate data;
    // Empty: the workstation's name, as the window shows it.
    QString estacao;
    // The window's "Reiniciar Processo Automaticamente".
    bool reiniciar = false;
    // The window's "Monitorar": the monitor log goes to the output.
    bool monitorar = false;
};

// Runs one line as the window's "Iniciar" does, through the same controller, writing the
// journal to `saida`: the day's counts at the start, one line per box (with the day's
// counts after it, kept from the results), per start, stop, restart and device going down
// or coming back, operator messages, and with `monitorar` the progress and monitor lines, until
// SIGINT or SIGTERM (then the devices are closed, the run joined, and 0 is returned) or until the
// station stops by itself (1). A line that cannot start gives 2 (unknown line) or 1, with the
// reason written. Runs its own event loop; main thread.
int executarEstacaoSemJanela(library::Servicos& servicos, const OpcoesSemJanela& opcoes,
                             SaidaConsole& saida, station::FabricaCorpoLeitura fabrica = {});

} // namespace headless
