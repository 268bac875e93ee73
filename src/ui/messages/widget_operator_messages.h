#pragma once

#include "platform/messages/operator_messages.h"

#include <QString>
#include <functional>
#include <mutex>

namespace ui {

// Operator messages as modal message boxes. Callers on other threads wait until the
// operator has closed the box, which is shown on the main thread.
class WidgetOperatorMessages final : public platform::OperatorMessages {
public:
    using TratadorFalhas = std::function<void(const QString& mensagem)>;

    // `arquivoSomErro`: the error sound of the standard message (the beep when empty).
    explicit WidgetOperatorMessages(QString arquivoSomErro = {});

    void show(Kind kind, const QString& title, const QString& text) override;
    void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) override;
    // Through the handler of unhandled failures once one is installed (on the main thread,
    // the caller waiting), else as an error box.
    void falhaNaoTratada(const QString& text) override;

    // The handler of unhandled failures of the library's windows; an empty one restores
    // the error box.
    void definirTratadorFalhas(TratadorFalhas tratador);

private:
    const QString arquivoSomErro_;
    std::mutex mutex_;
    TratadorFalhas tratador_;
};

} // namespace ui
