#pragma once

#include <QDialog>
#include <functional>

namespace library {
class Servicos;
}

namespace ui {

// Where the two clocks of the modal opening come from; tests inject both.
struct Relogios {
    std::function<double()> servidor; // default: DataHoraServidor
    std::function<double()> local;    // default: the local clock as a day count
};

// Makes the window that Ex_F_ProducaoAutomatizada opens, on the services it is given.
using StationWindowFactory = std::function<QDialog*(library::Servicos& servicos)>;

// Opens the station window `janela` makes: non-modal at once (it frees itself on close);
// modal only after the clock check, destroying the window when it closes or when the
// clocks disagree (then the warning is shown instead). Returns whether the window was shown.
bool abrirProducaoAutomatizada(library::Servicos& servicos, const StationWindowFactory& janela,
                               bool modal, const Relogios& relogios = {});

// Destroys every station window still open (non-modal ones the operator left open), each
// stopping and joining its runs: LibExit must leave no reading thread behind.
void destruirJanelasProducao();

} // namespace ui
