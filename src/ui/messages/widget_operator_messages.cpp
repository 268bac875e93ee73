/*
 * Shows operator messages as modal boxes on the application's main thread, whichever thread asks.
 * Each entry point takes one of three paths: without an application object it avoids widgets, on
 * the main thread it calls directly, and from another thread it posts a blocking call and waits.
 * When that blocking call is not carried out, the text goes to the log so that it is not lost.
 * Unhandled failures go first to an installable handler, which the mutex guards.
 */
#include "ui/messages/widget_operator_messages.h"

#include "dialogs/tf_mensagem_padrao.h"
#include "platform/os/quebras_linha.h"
#include "platform/os/thread_handoff.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

namespace ui {

namespace {
void showBox(platform::OperatorMessages::Kind kind, const QString& title, const QString& text) {
    using Kind = platform::OperatorMessages::Kind;
    // A title given by the caller is kept for every kind; the kind always decides the icon, but
    // the caption only when the title is empty.
    QMessageBox::Icon icon = QMessageBox::Information;
    QString caption = title;
    switch (kind) {
    case Kind::Information:
        icon = QMessageBox::Information;
        if (caption.isEmpty())
            caption = QCoreApplication::translate("ui::WidgetOperatorMessages", "Informação");
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        if (caption.isEmpty())
            caption = QCoreApplication::translate("ui::WidgetOperatorMessages", "Aviso");
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        if (caption.isEmpty())
            caption = QCoreApplication::translate("ui::WidgetOperatorMessages", "Erro");
        break;
    }
    QMessageBox box(icon, caption, platform::quebrasDeLinha(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // A text with "<...>" in it is data, not markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

WidgetOperatorMessages::WidgetOperatorMessages(QString arquivoSomErro)
    : arquivoSomErro_(std::move(arquivoSomErro)) {}

void WidgetOperatorMessages::show(Kind kind, const QString& title, const QString& text) {
    auto* app = QCoreApplication::instance();
    if (!app) {
        platform::LoggingOperatorMessages().show(kind, title, text);
        return;
    }
    // A blocking queued call to the thread already running would wait for itself forever, hence
    // the direct call.
    if (QThread::currentThread() == app->thread()) {
        showBox(kind, title, text);
        return;
    }
    // Given up when the main thread is joining the caller's run: logged instead.
    if (!platform::callInThreadOf(
            app, [=] { showBox(kind, title, text); }, Qt::BlockingQueuedConnection))
        platform::LoggingOperatorMessages().show(kind, title, text);
}

void WidgetOperatorMessages::falhaNaoTratada(const QString& text) {
    TratadorFalhas tratador;
    {
        std::lock_guard lock(mutex_);
        // Working on a copy keeps the mutex free while the handler runs and the caller waits; a
        // handler that installs another one would otherwise deadlock here.
        tratador = tratador_;
    }
    auto* app = QCoreApplication::instance();
    // Having no handler and having no application share this path, because show itself falls back
    // to the log when there is no application.
    if (!tratador || !app) {
        show(Kind::Error, QString(), text);
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        tratador(text);
        return;
    }
    // The handler travels by value, so replacing it meanwhile does not disturb a call already
    // queued.
    if (!platform::callInThreadOf(
            app, [tratador, text] { tratador(text); }, Qt::BlockingQueuedConnection))
        platform::LoggingOperatorMessages().show(Kind::Error, QString(), text);
}

void WidgetOperatorMessages::definirTratadorFalhas(TratadorFalhas tratador) {
    std::lock_guard lock(mutex_);
    tratador_ = std::move(tratador);
}

void WidgetOperatorMessages::mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro) {
    auto* app = QCoreApplication::instance();
    if (!app) {
        // The qualified name bypasses virtual dispatch; a plain call would enter this override
        // again without end.
        platform::OperatorMessages::mensagemPadrao(texto, tamanhoFonte, somErro);
        return;
    }
    if (QThread::currentThread() == app->thread()) {
        dialogs::MostrarMensagemPadrao(texto, tamanhoFonte, somErro, arquivoSomErro_);
        return;
    }
    if (!platform::callInThreadOf(
            app,
            [=, this] {
                dialogs::MostrarMensagemPadrao(texto, tamanhoFonte, somErro, arquivoSomErro_);
            },
            Qt::BlockingQueuedConnection))
        platform::LoggingOperatorMessages().mensagemPadrao(texto, tamanhoFonte, somErro);
}

} // namespace ui
