// Arbitrary bytes through the stream cutter and the frame parser of TBalanca. The first
// bytes choose the parser's configuration (all three frame modes, odd positions and
// lengths included); the rest arrives in chunks, as a serial or TCP stream does. The
// parser must never crash, its receive buffer must stay bounded, every frame it cuts
// must have the configured length, and after every step it must agree exactly with the
// reference parser (the rules as first written, before the parser was made fast).
#include "devices/balanca.h"
#include "platform/os/format_settings.h"
#include "reference/balanca_referencia.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

bool mesmoNumero(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

void concordam(const devices::TBalanca& b, const referencia::TBalanca& r) {
    check(mesmoNumero(b.Peso(), r.Peso()));
    check(b.PesoEstavel() == r.PesoEstavel());
    check(b.StringProcessada() == r.StringProcessada());
    check(mesmoNumero(b.PesoAnterior(), r.PesoAnterior()));
    check(b.StringSerial() == r.StringSerial());
    check(b.PosicaoInicioPeso() == r.PosicaoInicioPeso());
    check(b.TamanhoIndicadorPesagem() == r.TamanhoIndicadorPesagem());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    devices::TBalanca b;
    referencia::TBalanca r;
    const auto ambos = [&](auto&& passo) {
        passo(b);
        passo(r);
    };
    const uint8_t modes = in.byte();
    platform::formatSettings().decimalSeparator = (modes & 0x80) ? u'.' : u',';
    ambos([&](auto& x) { x.setFormaEnvioPeso(modes & 0x01); });
    ambos([&](auto& x) { x.setProtocoloCapturaPeso((modes & 0x02) ? 2 : 0); });
    ambos([&](auto& x) { x.setUtilizaEstabilizacaoBalanca(qint16((modes >> 2) % 3)); });
    ambos([&](auto& x) { x.setUtilizaProtocoloPrt1(modes & 0x10); });
    const qint16 posicaoEstab = in.smallOrAny();
    ambos([&](auto& x) { x.setPosicaoCaracterEstabilizacao(posicaoEstab); });
    const uint8_t estavel = in.byte();
    // Now and then no stable-weight character, or two of them.
    const QString caracter = estavel == 0xFF   ? QString()
                             : estavel == 0xFE ? QStringLiteral("SS")
                                               : QString(QChar(char16_t(estavel)));
    ambos([&](auto& x) { x.setCaracterPesoEstavel(caracter); });
    const qint16 inicioPeso = in.smallOrAny();
    ambos([&](auto& x) { x.setPosicaoInicioPeso(inicioPeso); });
    const qint16 tamanhoPeso = in.smallOrAny();
    ambos([&](auto& x) { x.setTamanhoPeso(tamanhoPeso); });
    const qint16 casas = in.smallOrAny();
    ambos([&](auto& x) { x.setCasasDecimaisPeso(casas); });
    const qint16 verificacoes = in.smallOrAny();
    ambos([&](auto& x) { x.setQuantidadeVerificacoesPeso(verificacoes); });
    const qint16 indicador = in.smallOrAny();
    ambos([&](auto& x) { x.setPosicaoInicioIndicadorPesagem(indicador); });
    const qint32 inicioString = (modes & 0x20) ? in.word() : 2;
    ambos([&](auto& x) { x.setCaracterInicioString(inicioString); });
    const qint16 tamanho = (modes & 0x40) ? in.word() : qint16(in.byte() % 32);
    ambos([&](auto& x) { x.setTamanhoBuffer(tamanho); });

    const qsizetype corte = tamanho != 0 ? tamanho : 25;
    const qsizetype limite = std::max<qsizetype>(devices::TBalanca::TamanhoMaximoBuffer, corte - 1);
    QString frame;
    QString frameReferencia;
    while (!in.empty()) {
        const uint8_t op = in.byte();
        const QString pedaco = in.chunk(op & 0x3F);
        if (op & 0x80) {
            ambos([&](auto& x) { x.processarString(pedaco); });
            concordam(b, r);
            continue;
        }
        // The station's frame keeps its text between cuts; the reference gets a fresh one.
        frameReferencia = QString();
        b.geraStringLeitura(pedaco, frame);
        r.geraStringLeitura(pedaco, frameReferencia);
        check(b.StringSerial().size() <= limite);
        check(frame == frameReferencia || frameReferencia.isNull());
        concordam(b, r);
        if (!frameReferencia.isEmpty()) {
            check(corte < 0 || frame.size() == corte);
            b.processarString(frame);
            r.processarString(frameReferencia);
            concordam(b, r);
        }
    }
    platform::formatSettings().decimalSeparator = u',';
    return 0;
}
