#pragma once

#include "platform/messages/operator_messages.h"

namespace ui {

// Operator messages as modal message boxes. Callers on other threads wait until the
// operator has closed the box, which is shown on the main thread.
class WidgetOperatorMessages final : public platform::OperatorMessages {
public:
    void show(Kind kind, const QString& title, const QString& text) override;
    void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) override;
};

// Makes message boxes the process's operator messages (once a QApplication exists).
void installWidgetOperatorMessages();

} // namespace ui
