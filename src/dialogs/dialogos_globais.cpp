/*
 * Keeps the library's search dialogs behind file-local pointers. One template creates each dialog
 * and registers its cleanup under the same name; the accessors return the pointer as it stands at
 * that moment, so a result must not be kept past the cleanup.
 */
#include "dialogs/dialogos_globais.h"

#include "dialogs/tf_pesquisa_global.h"
#include "dialogs/tf_pesquisa_global2.h"
#include "dialogs/tf_pesquisa_global5.h"
#include "dialogs/tf_pesquisa_global5_report.h"
#include "library/library_globals.h"

namespace dialogs {

namespace {

TF_PesquisaGlobal* global1 = nullptr;
TF_PesquisaGlobal2* global2 = nullptr;
TF_PesquisaGlobal5* global5 = nullptr;
TF_PesquisaGlobal5Report* global5Report = nullptr;

template <typename Dialogo>
void criar(library::Servicos& servicos, Dialogo*& global, const char* nome) {
    if (global)
        return;
    global = new Dialogo(servicos);
    global->setObjectName(QLatin1String(nome));
    // The capture refers to the file-level pointer that was passed in, not to a local, so it stays
    // valid after criar returns.
    library::registrarObjetoGlobal({QLatin1String(nome), [&global] {
                                        Dialogo* dialogo = global;
                                        // Cleared before the delete so that the accessor already
                                        // returns null while the destructor runs.
                                        global = nullptr;
                                        delete dialogo;
                                    }});
}

} // namespace

void criarDialogosGlobais(library::Servicos& servicos) {
    criar(servicos, global1, "F_PesquisaGlobal");
    criar(servicos, global2, "F_PesquisaGlobal2");
    criar(servicos, global5, "F_PesquisaGlobal5");
    criar(servicos, global5Report, "F_PesquisaGlobal5Report");
}

TF_PesquisaGlobal* F_PesquisaGlobal() {
    return global1;
}
TF_PesquisaGlobal2* F_PesquisaGlobal2() {
    return global2;
}
TF_PesquisaGlobal5* F_PesquisaGlobal5() {
    return global5;
}
TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report() {
    return global5Report;
}

} // namespace dialogs
