#include "ui/messages/widget_operator_messages.h"

#include "dialogs/tf_mensagem_padrao.h"
#include "platform/os/thread_handoff.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace ui {

namespace {
void showBox(platform::OperatorMessages::Kind kind, const QString& title, const QString& text) {
    using Kind = platform::OperatorMessages::Kind;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption = title;
    switch (kind) {
    case Kind::Information:
        icon = QMessageBox::Information;
        if (caption.isEmpty())
            caption = QStringLiteral("Informação");
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        if (caption.isEmpty())
            caption = QStringLiteral("Aviso");
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        if (caption.isEmpty())
            caption = QStringLiteral("Erro");
        break;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
} // namespace

void WidgetOperatorMessages::show(Kind kind, const QString& title, const QString& text) {
    auto* app = QCoreApplication::instance();
    if (!app) {
        platform::LoggingOperatorMessages().show(kind, title, text);
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        showBox(kind, title, text);
        return;
    }
    platform::callInThreadOf(
        app, [=] { showBox(kind, title, text); }, Qt::BlockingQueuedConnection);
}

void WidgetOperatorMessages::mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) {
    auto* app = QCoreApplication::instance();
    if (!app) {
        platform::OperatorMessages::mensagemPadrao(texto, tamanhoFonte, somErro);
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        dialogs::MostrarMensagemPadrao(texto, tamanhoFonte, somErro);
        return;
    }
    platform::callInThreadOf(
        app, [=] { dialogs::MostrarMensagemPadrao(texto, tamanhoFonte, somErro); },
        Qt::BlockingQueuedConnection);
}

void installWidgetOperatorMessages() {
    static WidgetOperatorMessages sink;
    platform::setOperatorMessages(&sink);
}

} // namespace ui
