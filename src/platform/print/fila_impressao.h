#pragma once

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
    // The installed printers, in the system's order; empty when the print system cannot be
    // reached.
    QStringList impressoras() const;
    QString impressoraPadrao() const;

    // The current printer: the one chosen, else the default one.
    QString impressoraAtual() const;
    void setImpressoraAtual(const QString& nome);

    // One raw job with these bytes. Raises with the print system's text when it fails.
    void enviarBruto(const QString& impressora, const QByteArray& dados, const QString& titulo);
    // A raw job from a file. 0 when it was queued, otherwise the print system's error code
    // (its text in *mensagem).
    int enviarArquivo(const QString& impressora, const QString& arquivo, const QString& titulo,
                      QString* mensagem = nullptr);

private:
    mutable std::mutex mutex_;
    QString atual_;
};

} // namespace platform::print
