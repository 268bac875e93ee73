#pragma once

#include <QIODevice>
#include <QString>

class QSocketNotifier;

namespace sim {

// The equipment's end of a serial line made of a pseudo-terminal pair. The station opens
// devicePath() as its serial port; what is written here arrives there and the other way
// round. The terminal end stays open for the life of this object, so the station may
// close and reopen its port without the line going away.
class PseudoTerminal final : public QIODevice {
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject* parent = nullptr);
    ~PseudoTerminal() override;

    // False when the system gave no pseudo-terminal; errorString() says why.
    bool isValid() const { return master_ >= 0; }
    QString devicePath() const { return path_; }
    // The terminal end's descriptor, for reading back the line settings (tcgetattr).
    int terminalDescriptor() const { return slave_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace sim
