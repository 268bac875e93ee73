#pragma once

#include "platform/print/prazos_impressao.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::print {
class FilaImpressao;
}

namespace labels {

// Where the bytes of a label go: a print queue (as one raw job) or a port, device or file.
// One attempt, no retry.
class CanalSaida {
public:
    virtual ~CanalSaida() = default;
    // Raises "Problemas ao enviar dados para a impressora !" when writing fails.
    virtual void escrever(const QByteArray& dados) = 0;
    // Raises "Problemas ao fechar a conexão com a impressora !" when closing fails.
    virtual void fechar() = 0;
};

// The label output routines of the station. `mensagem` shows an operator message (text,
// font size, error sound); the file routines use it, the text routines raise instead. A
// label counts as sent only when its bytes reached the destination: a port, device or file
// within `prazoPorta` (opened without blocking), a print-queue job once the queue (and the
// printer behind it, see FilaImpressao) confirmed it.
class CanaisSaida {
public:
    using MensagemFn = std::function<void(const QString& texto, int tamanhoFonte, bool somErro)>;

    CanaisSaida(platform::print::FilaImpressao& fila, MensagemFn mensagem,
                std::chrono::milliseconds prazoPorta = platform::print::PrazosImpressao{}.saida);

    // Why the last failed send failed, in words for the production log (the operator's
    // message and what the port or print system said); empty when none failed.
    const QString& motivoFalha() const { return motivoFalha_; }

    // Writes a label text (UTF-8) to a destination: "GENERIC" in any case is a raw job on
    // the first printer whose name contains "Generic"; "TSPRN" the current printer; any
    // other text a device or file, rewritten with the text and CR LF. A blank text sends
    // nothing. Raises "Problemas ao abrir conexão com a porta <destino> da impressora !".
    void EnviarImpressora(const QString& texto, const QString& destino);
    // Makes the first printer whose name contains `nome` (any case) the current one, and
    // sends the text to the current printer as one raw job. Never raises; false when no
    // printer took the job (the callers report it: a label the queue refused must not pass
    // for printed).
    bool ImprimirRaw(const QString& nome, const QString& texto) noexcept;
    // Copies a label file to a destination ("GENERIC", "TSPRN"/"PRN" or a device or file).
    // True when it failed; its messages are shown.
    bool ImprimirArquivoPorta(const QString& arquivo, const QString& destino);
    // Queues a label file on a printer (empty: the current one). 0 when queued, otherwise
    // the print system's error code; its messages are shown.
    int ImprimirArquivoSpool(const QString& arquivo, const QString& impressora);

    // The channel of a destination: "TSPRN" (and "PRN" when `prnNaImpressora`) on the
    // current printer, anything else opened as a device or file. Raises "Problemas ao abrir
    // a porta <destino> da impressora !".
    std::unique_ptr<CanalSaida> abrirCanal(const QString& destino, bool prnNaImpressora);

private:
    void registrarFalha(const QString& motivo);

    platform::print::FilaImpressao& fila_;
    MensagemFn mensagem_;
    std::chrono::milliseconds prazoPorta_;
    // What the innermost stage said; the outer stages add their text in front of it.
    QString detalheFalha_;
    QString motivoFalha_;
};

} // namespace labels
