#pragma once

namespace library {
class Servicos;
}

namespace dialogs {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// Creates the four search dialogs of the library, in the order F_PesquisaGlobal,
// F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report, and registers each as a
// global object so that LibExit clears its pointer and destroys it. Needs the application
// object; a dialog already created is kept.
void criarDialogosGlobais(library::Servicos& servicos);

// The global dialogs; null before criarDialogosGlobais and after LibExit.
TF_PesquisaGlobal* F_PesquisaGlobal();
TF_PesquisaGlobal2* F_PesquisaGlobal2();
TF_PesquisaGlobal5* F_PesquisaGlobal5();
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report();

} // namespace dialogs
