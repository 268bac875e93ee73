#pragma once

#include "labels/geracao/servicos_etiqueta.h"
#include "labels/registro/etiqueta.h"

#include <QString>
#include <functional>
#include <memory>

namespace labels {

// The state of one label run that its steps share: the thread's copy of the request and
// the flags of the current label. Lives on the label thread only.
class ContextoEtiqueta {
public:
    ContextoEtiqueta(const TEtiqueta& etq, bool etqInterna,
                     std::shared_ptr<const ServicosEtiqueta> servicos);

    TEtiqueta etiqueta;
    QString dataBaseNameThread;
    // The connection of dataBaseNameThread, found once when the run starts.
    db::Connection& conexaoThread() const { return *conexaoThread_; }
    // The main database (the suite's session).
    db::Connection& conexaoPrincipal() const { return *conexaoPrincipal_; }
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    // Why the current label did not come out, for the run's result; the step that failed
    // fills it.
    QString motivoFalha;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    int quantidadeEtiquetasInternas = 0;

    // Runs `fn` on the main thread and waits for it.
    void naThreadPrincipal(const std::function<void()>& fn) const;
    // Shows mensagemSincronizada on the main thread; the run waits for the operator.
    void MostrarMensagem();
    // Shows mensagemSincronizada on the calling thread, which must be the main thread.
    void exibirMensagemSincronizada() const;
    // Sets the message fields and shows it.
    void mostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro);
    // The box-record undo, for the steps that must take back a box when printing fails.
    void DesfazerLoteEntrada(const QString& motivo);

    const ServicosEtiqueta& servicos() const { return *servicos_; }
    ValidacaoEtiqueta& validacao() const;
    RegistrosCaixa& registros() const;
    ImpressaoEtiqueta& impressao() const;

private:
    std::shared_ptr<const ServicosEtiqueta> servicos_;
    db::Connection* conexaoPrincipal_ = nullptr;
    db::Connection* conexaoThread_ = nullptr;
};

} // namespace labels
