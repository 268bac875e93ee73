#pragma once

#include "platform/print/prazos_impressao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <mutex>

namespace platform::print {

// The system's print queues (CUPS), with the printer the process has chosen as its current
// one: the default printer until a label run picks another by name, and then that one for
// the rest of the process, as the plant's programs have always worked.
class FilaImpressao {
public:
    // A job is confirmed by its end state: completed is printed; aborted, cancelled or
    // stopped is not, and a job that has not ended within `prazos.saida` is cancelled and
    // counts as not printed. Behind a raw network printer (a socket:// device) the printer
    // is then asked for its status: one that reports paper out, pause, an open head or a
    // full buffer, or that cannot be reached, did not print the label.
    explicit FilaImpressao(PrazosImpressao prazos = {});

    // The installed printers, in the system's order; empty when the print system cannot be
    // reached.
    QStringList impressoras() const;
    QString impressoraPadrao() const;

    // The current printer: the one chosen, else the default one.
    QString impressoraAtual() const;
    void setImpressoraAtual(const QString& nome);

    // One raw job with these bytes, waited for until confirmed. Raises with the print
    // system's text or the reason the label did not come out.
    void enviarBruto(const QString& impressora, const QByteArray& dados, const QString& titulo);
    // A raw job from a file, waited for until confirmed. 0 when it was printed, otherwise
    // the print system's error code (its text in *mensagem); a job that was queued but not
    // printed is kNaoImpresso.
    int enviarArquivo(const QString& impressora, const QString& arquivo, const QString& titulo,
                      QString* mensagem = nullptr);

    // The code of a job the print system took that did not come out as a label.
    static const int kNaoImpresso;

private:
    // Empty when job `trabalho` printed; otherwise why not.
    QString confirmar(const QString& impressora, int trabalho);
    QString estadoDaImpressora(const QString& impressora);

    PrazosImpressao prazos_;
    mutable std::mutex mutex_;
    QString atual_;
};

} // namespace platform::print
