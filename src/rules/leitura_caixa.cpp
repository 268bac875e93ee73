/*
 * Turns one box reading into a LeituraCaixa by three routes: a whole station text is cut by
 * position, a reader's packet is joined with a weight taken apart, or separate values are composed
 * into the same layout. The first two share lerPacote for the fixed fields; the third sets the
 * fields directly and writes the text from them. Each route looks for noise in the finished text,
 * and noise or an unreadable number is left in the result for the caller to judge.
 */
#include "rules/leitura_caixa.h"

#include "platform/os/format_settings.h"

#include <algorithm>

namespace rules {

namespace {
constexpr qsizetype kTamanhoPacote = 25;

std::optional<double> numeroDoCampo(const QString& campo) {
    if (campo.trimmed().isEmpty())
        return 0.0;
    return platform::strToFloat(campo);
}

std::optional<qsizetype> posicaoRuido(const QString& texto) {
    const auto fora = std::find_if(texto.begin(), texto.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() >= 0x7f;
    });
    if (fora == texto.end())
        return std::nullopt;
    return fora - texto.begin();
}

QString zerosAEsquerda(const QString& texto, qsizetype tamanho) {
    // Pads but does not cut: "123" at size 9 gives "000000123", and longer text comes back whole.
    return texto.size() >= tamanho ? texto : QString(tamanho - texto.size(), u'0') + texto;
}

// The fields of positions 1-25.
void lerPacote(const QString& texto, LeituraCaixa& leitura) {
    const QString produto = texto.mid(0, 9);
    const std::optional<double> numero = numeroDoCampo(produto);
    // numeroDoCampo reads a blank field as 0, so without the blank test an empty field would
    // become product 0.
    if (!produto.trimmed().isEmpty() && numero)
        leitura.produto = numero;
    leitura.preEtiqueta = texto.mid(9, 10);
    leitura.temperatura = texto.mid(19, 1);
    leitura.tipoLinha = texto.mid(20, 1);
    leitura.pecas = texto.mid(22, 2);
}
} // namespace

LeituraCaixa lerTextoEstacao(const QString& texto) {
    LeituraCaixa leitura;
    leitura.texto = texto;
    leitura.ruido = posicaoRuido(texto);
    lerPacote(texto, leitura);
    QString peso = texto.mid(kTamanhoPacote);
    // Only the first "g" is taken out; "12500g" leaves "12500", and an empty rest gives 0 grams.
    if (const qsizetype g = peso.indexOf(u'g'); g >= 0)
        peso.remove(g, 1);
    leitura.peso = peso;
    leitura.gramas = numeroDoCampo(peso);
    return leitura;
}

LeituraCaixa lerPacoteComPeso(const QString& pacote, double gramas) {
    LeituraCaixa leitura;
    leitura.peso = platform::floatToStr(gramas);
    leitura.gramas = gramas;
    leitura.texto = pacote + leitura.peso + u'g';
    leitura.ruido = posicaoRuido(leitura.texto);
    lerPacote(pacote, leitura);
    return leitura;
}

LeituraCaixa comporLeitura(const ValoresCaixa& valores) {
    LeituraCaixa leitura;
    // A negative code is no product code (its text would not read as a number).
    if (valores.produto >= 0)
        leitura.produto = double(valores.produto);
    leitura.preEtiqueta = zerosAEsquerda(valores.preEtiqueta, 10);
    leitura.temperatura = valores.temperatura;
    leitura.tipoLinha = valores.tipoLinha;
    leitura.pecas = valores.posicoes22a24.mid(1, 2);
    leitura.peso = platform::floatToStr(valores.gramas);
    leitura.gramas = valores.gramas;
    // 9 + 10 + 1 + 1 + 3 characters and the "%" put the weight at index 25, where lerTextoEstacao
    // cuts it; this holds while temperature and line type have one character each and
    // posicoes22a24 has three.
    leitura.texto = zerosAEsquerda(QString::number(valores.produto), 9) + leitura.preEtiqueta +
                    valores.temperatura + valores.tipoLinha + valores.posicoes22a24 + u'%' +
                    leitura.peso + u'g';
    leitura.ruido = posicaoRuido(leitura.texto);
    return leitura;
}

} // namespace rules
