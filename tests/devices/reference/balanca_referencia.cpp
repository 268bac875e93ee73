/*
 * Turns the text a scale sends into a weight, a stability flag and a flag telling whether the
 * frame was accepted. geraStringLeitura gathers text in FStringSerial and cuts out a frame by
 * start character and length; processarString then interprets one frame, either by fixed positions
 * or, when FProtocoloCapturaPeso is 2, as bracketed text. The previous weight, stability and
 * repeat counters live in the object, so frames must be passed in the order of arrival. A refused
 * frame falls back to those previous values.
 */
#include "reference/balanca_referencia.h"

#include "devices/numeric_text.h"
#include "platform/os/format_settings.h"

#include <climits>
#include <cmath>
#include <optional>

namespace referencia {

using devices::converterNumero;
using devices::SomenteNumeros;

namespace {
// Scales end their frames with CR and/or LF; positions are counted without them.
QString semQuebrasDeLinha(const QString& texto) {
    QString s = texto;
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

// Substring by 1-based position, as the configured positions are: a position below 1
// counts from the first character, a count that runs past the end stops there.
QString copia(const QString& s, qsizetype posicao, qsizetype quantidade) {
    if (posicao < 1)
        posicao = 1;
    if (quantidade <= 0 || posicao > s.size())
        return {};
    // For "S012500", position 2 and count 6 give "012500"; a count of 20 gives the same, cut to 7
    // - 2 + 1 = 6.
    return s.mid(posicao - 1, qMin(quantidade, s.size() - posicao + 1));
}

// Drops `quantidade` characters from 1-based `posicao`; out-of-range parts are ignored.
void apaga(QString& s, qsizetype posicao, qsizetype quantidade) {
    // The part before the text uses up some of the count: position -1 with count 5 becomes
    // position 1 with count 3.
    if (posicao < 1) {
        quantidade += posicao - 1;
        posicao = 1;
    }
    if (quantidade <= 0 || posicao > s.size())
        return;
    s.remove(posicao - 1, qMin(quantidade, s.size() - posicao + 1));
}

void removePrimeiro(QString& s, QChar c) {
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
}

// A weight or sequence field: one comma and one point are taken as separators and
// dropped; what is left may hold only digits, blanks and at most one point.
std::optional<double> valorDoCampo(const QString& campo) {
    // "012.500" becomes "012500", read as 12500; the decimals come back later through
    // FatorDecimais. A letter or a minus sign survives in `v` but not among the digits, so the
    // field is refused.
    QString f = campo;
    removePrimeiro(f, u',');
    removePrimeiro(f, u'.');
    QString v = f;
    removePrimeiro(v, u'.');
    v.remove(u' ');
    if (SomenteNumeros(f) != v)
        return std::nullopt;
    return converterNumero(f);
}

bool ehDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

void TBalanca::geraStringLeitura(const QString& texto, QString& frame) {
    try {
        FStringSerial += texto;
        const qsizetype tamanho = FTamanhoBuffer != 0 ? FTamanhoBuffer : 25;
        // Too little text for a frame yet: it stays buffered, and `frame` keeps what the caller
        // passed in.
        if (FStringSerial.size() < tamanho)
            return;

        qsizetype inicio = 0;
        // `inicio` is the 1-based position of the start character, and 0 if it is absent or its
        // code is out of range.
        if (FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF)
            inicio = FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString))) + 1;

        if (inicio == 0) {
            frame.clear();
        } else if (FStringSerial.size() - inicio < tamanho) {
            // Drops what precedes the start character and waits for the rest. With length 9, two
            // stray characters, the start character and six more give 6 < 9, so the two strays go.
            apaga(FStringSerial, 1, inicio - 1);
            frame.clear();
        } else {
            // The frame begins after the start character. With `inicio` 3 and length 9 it takes
            // positions 4 to 12, and the first 12 characters leave the buffer; later frames wait
            // for the next call.
            frame = copia(FStringSerial, inicio + 1, tamanho);
            apaga(FStringSerial, 1, inicio + tamanho);
        }

        // Keeps the newest text, so a line without usable frames cannot grow the buffer without
        // limit.
        if (FStringSerial.size() > TamanhoMaximoBuffer)
            FStringSerial = FStringSerial.right(TamanhoMaximoBuffer);
    } catch (...) {
        FStringSerial.clear();
        frame.clear();
    }
}

void TBalanca::processarString(const QString& stringBalanca) {
    try {
        processar(stringBalanca);
    } catch (...) {
        restaurar();
        FStringProcessada = false;
    }
}

void TBalanca::processar(const QString& frame) {
    FStringProcessada = false;

    // A configured length of 0 turns this check off.
    if (FTamanhoBuffer > 0 && frame.size() != FTamanhoBuffer) {
        restaurar();
        return;
    }

    if (FFormaEnvioPeso == 1) {
        // Must precede PesoPorPosicao, because it also sets FPosicaoInicioPeso. A changed number
        // starts a new weighing, reported as a stable zero; an unreadable one returns the previous
        // number and so starts none.
        const double sequencia = SequenciaPesagem(frame);
        if (sequencia != vSeqPesagemAnterior) {
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = sequencia;
            return;
        }
    }

    const bool modoB = FProtocoloCapturaPeso == 2;
    if (modoB) {
        if (!preVerificacaoModoB(frame)) {
            restaurar();
            return;
        }
        FStringProcessada = true;
        FPeso = PesoProtocoloCaptura2(frame);
    } else {
        const double peso = PesoPorPosicao(frame);
        FPeso = peso;
        // Compares with FPesoAnterior, so it has to run before that is overwritten below.
        contarLeituraIgual(peso);

        if (FFormaEnvioPeso == 1)
            FPesoEstavel = true;
        else if (FUtilizaEstabilizacaoBalanca == 1 &&
                 CaracterEstabilizacao(frame) == FCaracterPesoEstavel)
            FPesoEstavel = true;
        else
            FPesoEstavel = FUtilizaEstabilizacaoBalanca == 0 &&
                           QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso;

        // With zero checks required the count test above is met by any reading, so stability is
        // withdrawn here. FUtilizaProtocoloPrt1 comes last and overrides this.
        if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
            FPesoEstavel = false;
        if (FUtilizaProtocoloPrt1)
            FPesoEstavel = true;
        FPesoAnterior = FPeso;
        FPesoEstavelAnterior = FPesoEstavel;
    }

    if (modoB) {
        // A weight is accepted at its third equal reading in a row: the counter goes 0, 1, 2.
        // Until then the earlier weight is shown and the frame counts as not processed.
        if (FPeso == FPesoAnteriorChecagem) {
            if (QuantidadeChecagemPeso < INT_MAX)
                ++QuantidadeChecagemPeso;
        } else {
            QuantidadeChecagemPeso = 0;
        }
        FPesoAnteriorChecagem = FPeso;
        if (QuantidadeChecagemPeso >= 2) {
            FStringProcessada = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
            FStringProcessada = false;
        }
    } else {
        FStringProcessada = true;
    }
}

void TBalanca::restaurar() {
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::contarLeituraIgual(double peso) {
    if (peso == FPesoAnterior) {
        // Stops at INT_MAX, since a signed overflow would be undefined.
        if (QuantidadeVezesPesoVerificado < INT_MAX)
            ++QuantidadeVezesPesoVerificado;
    } else {
        QuantidadeVezesPesoVerificado = 0;
    }
}

bool TBalanca::preVerificacaoModoB(const QString& frame) const {
    QString t = frame;
    removePrimeiro(t, u'[');
    removePrimeiro(t, u']');
    if (t.contains(u'[') || t.contains(u']'))
        return false;
    removePrimeiro(t, u'.');
    if (t.contains(u'.'))
        return false;
    // With the brackets gone, U may stand only in front: "[U12.500]" passes, "[1U2.500]" does not.
    if (t.indexOf(u'U') >= 1)
        return false;
    removePrimeiro(t, u'U');
    return !t.contains(u'U');
}

QString TBalanca::CaracterEstabilizacao(const QString& frame) const {
    return copia(semQuebrasDeLinha(frame), FPosicaoCaracterEstabilizacao, 1);
}

double TBalanca::FatorDecimais() const {
    return FCasasDecimaisPeso == 0 ? 1.0 : std::pow(10.0, FCasasDecimaisPeso);
}

double TBalanca::PesoPorPosicao(const QString& frame) {
    const QString campo = copia(semQuebrasDeLinha(frame), FPosicaoInicioPeso, FTamanhoPeso);
    if (const auto valor = valorDoCampo(campo))
        return *valor / FatorDecimais();
    return FPesoAnterior;
}

double TBalanca::SequenciaPesagem(const QString& frame) {
    const QString s = semQuebrasDeLinha(frame);
    const QString resto = copia(s, FPosicaoInicioIndicadorPesagem, INT_MAX);
    // The indicator runs up to and including the first blank after it.
    FTamanhoIndicadorPesagem = qint16(resto.indexOf(u' ') + 1);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    const QString campo = copia(s, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem);
    return valorDoCampo(campo).value_or(vSeqPesagemAnterior);
}

double TBalanca::PesoProtocoloCaptura2(const QString& frame) {
    QString s = semQuebrasDeLinha(frame);
    removePrimeiro(s, u'[');
    removePrimeiro(s, u']');
    s.replace(u'.', platform::formatSettings().decimalSeparator);

    // Judged before the U is removed, since afterwards the text would begin with a digit and look
    // stable.
    FPesoEstavel = !s.isEmpty() && (s.front() == u'-' || ehDigito(s.front()));
    if (!s.isEmpty() && s.front() == u'U')
        s.remove(0, 1);

    const auto valor = converterNumero(s);
    if (!valor)
        return FPesoAnterior;

    contarLeituraIgual(*valor);
    if (FUtilizaEstabilizacaoBalanca == 0 &&
        QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    // FPeso still holds the weight from before this frame, because processar assigns the new one
    // after the return. The value is not divided by FatorDecimais, as the text carries its own
    // decimal point.
    FPesoAnterior = FPeso;
    return *valor;
}

} // namespace referencia
