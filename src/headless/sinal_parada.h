#pragma once

#include <QObject>

class QSocketNotifier;

namespace headless {

// Turns SIGINT and SIGTERM into a Qt signal in the thread that made it (a signal handler
// may only write to a pipe). The previous handlers come back when it goes.
class SinalParada final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SinalParada)
public:
    explicit SinalParada(QObject* parent = nullptr);
    ~SinalParada() override;

signals:
    void recebido(int sinal);

private:
    QSocketNotifier* notificador_ = nullptr;
};

} // namespace headless
