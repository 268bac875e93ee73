#pragma once

#include "devices/captura_balanca.h"
#include "library/servicos.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <memory>

class QIODevice;

namespace station {

// Records what a workstation's default scale sends, read by read, without booking
// anything: the scale is opened as the station opens it (serial port through the port
// map, or the network scale's address) from the workstation's peripheral parameters. The
// caller runs the event loop for as long as it wants the capture, then writes it. Lives
// and records in the thread that made it (the port's thread).
class CapturaPortaBalanca final : public QObject {
    Q_OBJECT
public:
    enum class Abertura { Aberta, SemBalanca, Falhou };

    explicit CapturaPortaBalanca(library::Servicos& servicos, QObject* parent = nullptr);
    ~CapturaPortaBalanca() override;

    // Loads the workstation's scale (company of the session) and opens it; recording
    // starts at once. A port that cannot be opened has told the operator why.
    Abertura abrir(const QString& estacao);
    // Closes the port; what was recorded stays.
    void fechar();

    // Where the scale is: the serial port's name or the network address.
    QString descricaoPorta() const;
    const devices::CapturaBalanca& captura() const { return captura_; }
    qint64 bytesGravados() const;

    // Writes the capture file (atomically); raises std::runtime_error with the reason.
    void gravar(const QString& arquivo) const;

signals:
    void recebido(qint64 bytes);

private:
    library::Servicos& servicos_;
    devices::CapturaBalanca captura_;
    std::unique_ptr<QIODevice> dispositivo_;
    QElapsedTimer relogio_;
};

} // namespace station
