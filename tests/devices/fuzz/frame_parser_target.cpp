// Arbitrary bytes through the stream cutter and the frame parser of TBalanca. The first
// bytes choose the parser's configuration (all three frame modes, odd positions and
// lengths included); the rest arrives in chunks, as a serial or TCP stream does. The
// parser must never crash, its receive buffer must stay bounded and every frame it cuts
// must have the configured length.
#include "devices/balanca.h"
#include "platform/os/format_settings.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    qint16 word() { return qint16(uint16_t(byte()) << 8 | byte()); }
    // Mostly small positions and lengths, now and then any 16-bit value.
    qint16 smallOrAny() {
        const uint8_t b = byte();
        return b < 0xF0 ? qint16(int(b % 40) - 4) : word();
    }
    QString chunk(size_t length) {
        length = std::min(length, size_ - pos_);
        const QString text =
            QString::fromLatin1(reinterpret_cast<const char*>(data_ + pos_), qsizetype(length));
        pos_ += length;
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    devices::TBalanca b;
    const uint8_t modes = in.byte();
    platform::formatSettings().decimalSeparator = (modes & 0x80) ? u'.' : u',';
    b.setFormaEnvioPeso(modes & 0x01);
    b.setProtocoloCapturaPeso((modes & 0x02) ? 2 : 0);
    b.setUtilizaEstabilizacaoBalanca(qint16((modes >> 2) % 3));
    b.setUtilizaProtocoloPrt1(modes & 0x10);
    b.setPosicaoCaracterEstabilizacao(in.smallOrAny());
    b.setCaracterPesoEstavel(QString(QChar(char16_t(in.byte()))));
    b.setPosicaoInicioPeso(in.smallOrAny());
    b.setTamanhoPeso(in.smallOrAny());
    b.setCasasDecimaisPeso(in.smallOrAny());
    b.setQuantidadeVerificacoesPeso(in.smallOrAny());
    b.setPosicaoInicioIndicadorPesagem(in.smallOrAny());
    b.setCaracterInicioString((modes & 0x20) ? in.word() : 2);
    const qint16 tamanho = (modes & 0x40) ? in.word() : qint16(in.byte() % 32);
    b.setTamanhoBuffer(tamanho);

    const qsizetype corte = tamanho != 0 ? tamanho : 25;
    const qsizetype limite = std::max<qsizetype>(devices::TBalanca::TamanhoMaximoBuffer, corte - 1);
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const QString pedaco = in.chunk(op & 0x3F);
        if (op & 0x80) {
            b.processarString(pedaco);
            continue;
        }
        QString frame;
        b.geraStringLeitura(pedaco, frame);
        check(b.StringSerial().size() <= limite);
        check(frame.isEmpty() || corte < 0 || frame.size() == corte);
        if (!frame.isEmpty())
            b.processarString(frame);
    }
    platform::formatSettings().decimalSeparator = u',';
    return 0;
}
