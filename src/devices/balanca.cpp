#include "devices/balanca.h"

#include "devices/numeric_text.h"
#include "platform/os/format_settings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace devices {

namespace {
// Scales end their frames with CR and/or LF; positions are counted without them.
bool ehQuebra(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool ehDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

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
    return s.mid(posicao - 1, qMin(quantidade, s.size() - posicao + 1));
}

// Drops `quantidade` characters from 1-based `posicao`; out-of-range parts are ignored.
void apaga(QString& s, qsizetype posicao, qsizetype quantidade) {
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

// A field of a frame, read without CR and LF, in a buffer of the stack: frames are read
// many times a second, and a weight field is a handful of characters.
struct Campo {
    static constexpr qsizetype Capacidade = 48;
    char16_t c[Capacidade];
    qsizetype tamanho = 0;
    bool cabe = true;
};

// The characters at 1-based positions [posicao, posicao + quantidade) of the frame
// without its CR and LF, clamped as `copia` clamps them.
Campo lerCampo(QStringView frame, qsizetype posicao, qsizetype quantidade) {
    Campo campo;
    if (posicao < 1)
        posicao = 1;
    if (quantidade <= 0)
        return campo;
    qsizetype n = 0; // position of the current character, CR and LF not counted
    for (const QChar ch : frame) {
        if (ehQuebra(ch))
            continue;
        ++n;
        if (n < posicao)
            continue;
        if (n - posicao >= quantidade)
            break;
        if (campo.tamanho == Campo::Capacidade) {
            campo.cabe = false;
            break;
        }
        campo.c[campo.tamanho++] = ch.unicode();
    }
    return campo;
}

// The one character at 1-based `posicao` of the frame without CR and LF (a position below
// 1 is the first), or none when the frame is shorter.
std::optional<QChar> caracterNaPosicao(QStringView frame, qsizetype posicao) {
    if (posicao < 1)
        posicao = 1;
    qsizetype n = 0;
    for (const QChar ch : frame) {
        if (!ehQuebra(ch) && ++n == posicao)
            return ch;
    }
    return std::nullopt;
}

// A weight or sequence field: one comma and one point are taken as separators and
// dropped; what is left may hold only digits, blanks and at most one point, and then
// converts with the process's decimal separator. This is the general form, for fields
// too long for the quick one below.
std::optional<double> valorDoCampoTexto(const QString& campo) {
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

// The same rule in one pass without allocating. After dropping the first comma and the
// first point, the conversion accepts blanks only around the number, a second point only
// where the point is the decimal separator and never a point alone.
std::optional<double> valorDoCampo(const Campo& campo) {
    qsizetype virgula = -1;
    qsizetype ponto = -1;
    for (qsizetype i = 0; i < campo.tamanho && (virgula < 0 || ponto < 0); ++i) {
        if (campo.c[i] == u',' && virgula < 0)
            virgula = i;
        else if (campo.c[i] == u'.' && ponto < 0)
            ponto = i;
    }
    char numero[Campo::Capacidade];
    qsizetype tamanho = 0;
    enum { Antes, Dentro, Depois } estado = Antes;
    bool temPonto = false;
    for (qsizetype i = 0; i < campo.tamanho; ++i) {
        if (i == virgula || i == ponto)
            continue;
        const char16_t ch = campo.c[i];
        if (ch == u' ') {
            if (estado == Dentro)
                estado = Depois;
            continue;
        }
        const bool digito = ch >= u'0' && ch <= u'9';
        if ((!digito && ch != u'.') || estado == Depois)
            return std::nullopt;
        if (ch == u'.') {
            if (temPonto)
                return std::nullopt;
            temPonto = true;
        }
        estado = Dentro;
        numero[tamanho++] = char(ch);
    }
    if (tamanho == 0 ||
        (temPonto && (tamanho == 1 || platform::formatSettings().decimalSeparator != u'.')))
        return std::nullopt;
    double valor = 0;
    const auto [fim, erro] = std::from_chars(numero, numero + tamanho, valor);
    if (erro != std::errc() || fim != numero + tamanho || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

// The value of the field at 1-based [posicao, posicao + quantidade) of the frame without
// its CR and LF.
std::optional<double> valorNaPosicao(QStringView frame, qsizetype posicao, qsizetype quantidade) {
    const Campo campo = lerCampo(frame, posicao, quantidade);
    if (campo.cabe)
        return valorDoCampo(campo);
    return valorDoCampoTexto(copia(semQuebrasDeLinha(frame.toString()), posicao, quantidade));
}
} // namespace

void TBalanca::geraStringLeitura(const QString& texto, QString& frame) {
    try {
        FStringSerial += texto;
        const qsizetype tamanho = FTamanhoBuffer != 0 ? FTamanhoBuffer : 25;
        if (FStringSerial.size() < tamanho)
            return;

        qsizetype inicio = 0;
        if (FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF)
            inicio = FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString))) + 1;

        // The caller's frame keeps its buffer, so a stream is cut without allocating.
        if (inicio == 0) {
            frame.truncate(0);
        } else if (FStringSerial.size() - inicio < tamanho) {
            apaga(FStringSerial, 1, inicio - 1);
            frame.truncate(0);
        } else {
            const qsizetype quantos = qMax<qsizetype>(tamanho, 0);
            frame.resize(quantos);
            std::copy_n(FStringSerial.constData() + inicio, quantos, frame.data());
            apaga(FStringSerial, 1, inicio + tamanho);
        }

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
        FPesoLidoDoQuadro = false;
    }
}

void TBalanca::processar(const QString& frame) {
    FStringProcessada = false;
    FPesoLidoDoQuadro = false;

    if (FTamanhoBuffer > 0 && frame.size() != FTamanhoBuffer) {
        restaurar();
        return;
    }

    if (FFormaEnvioPeso == 1) {
        const double sequencia = SequenciaPesagem(frame);
        if (sequencia != vSeqPesagemAnterior) {
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            FPesoLidoDoQuadro = true;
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
        contarLeituraIgual(peso);

        if (FFormaEnvioPeso == 1)
            FPesoEstavel = true;
        else if (FUtilizaEstabilizacaoBalanca == 1 && CaracterEstabilizacaoConfere(frame))
            FPesoEstavel = true;
        else
            FPesoEstavel = FUtilizaEstabilizacaoBalanca == 0 &&
                           QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso;

        if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
            FPesoEstavel = false;
        if (FUtilizaProtocoloPrt1)
            FPesoEstavel = true;
        FPesoAnterior = FPeso;
        FPesoEstavelAnterior = FPesoEstavel;
    }

    if (modoB) {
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
    if (t.indexOf(u'U') >= 1)
        return false;
    removePrimeiro(t, u'U');
    return !t.contains(u'U');
}

bool TBalanca::CaracterEstabilizacaoConfere(QStringView frame) const {
    // The character at the position, or nothing when the frame is shorter, against the
    // configured stable-weight text.
    const std::optional<QChar> c = caracterNaPosicao(frame, FPosicaoCaracterEstabilizacao);
    if (!c)
        return FCaracterPesoEstavel.isEmpty();
    return FCaracterPesoEstavel.size() == 1 && FCaracterPesoEstavel.front() == *c;
}

double TBalanca::FatorDecimais() const {
    return FFatorDecimais;
}

void TBalanca::setCasasDecimaisPeso(qint16 v) {
    FCasasDecimaisPeso = v;
    FFatorDecimais = v == 0 ? 1.0 : std::pow(10.0, v);
}

double TBalanca::PesoPorPosicao(QStringView frame) {
    if (const auto valor = valorNaPosicao(frame, FPosicaoInicioPeso, FTamanhoPeso)) {
        FPesoLidoDoQuadro = true;
        return *valor / FatorDecimais();
    }
    return FPesoAnterior;
}

double TBalanca::SequenciaPesagem(QStringView frame) {
    // The indicator runs from its position up to and including the first blank after it.
    const qsizetype inicio =
        FPosicaoInicioIndicadorPesagem < 1 ? 1 : FPosicaoInicioIndicadorPesagem;
    qsizetype n = 0;
    qsizetype tamanho = 0;
    for (const QChar ch : frame) {
        if (ehQuebra(ch) || ++n < inicio)
            continue;
        if (ch == u' ') {
            tamanho = n - inicio + 1;
            break;
        }
    }
    FTamanhoIndicadorPesagem = qint16(tamanho);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    return valorNaPosicao(frame, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem)
        .value_or(vSeqPesagemAnterior);
}

double TBalanca::PesoProtocoloCaptura2(const QString& frame) {
    QString s = semQuebrasDeLinha(frame);
    removePrimeiro(s, u'[');
    removePrimeiro(s, u']');
    s.replace(u'.', platform::formatSettings().decimalSeparator);

    FPesoEstavel = !s.isEmpty() && (s.front() == u'-' || ehDigito(s.front()));
    if (!s.isEmpty() && s.front() == u'U')
        s.remove(0, 1);

    const auto valor = converterNumero(s);
    if (!valor)
        return FPesoAnterior;
    FPesoLidoDoQuadro = true;

    contarLeituraIgual(*valor);
    if (FUtilizaEstabilizacaoBalanca == 0 &&
        QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    FPesoAnterior = FPeso;
    return *valor;
}

} // namespace devices
