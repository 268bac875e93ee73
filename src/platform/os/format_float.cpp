#include "platform/os/format_float.h"

#include "platform/os/format_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {
// The plain decimal digits of |value| rounded half away from zero at `decimals` places,
// as an integer part and a fraction of exactly `decimals` digits.
struct Digits {
    std::string inteiro;
    std::string fracao;
};

Digits roundedDigits(double value, int decimals) {
    // 18 significant digits, as the original's extended-precision conversion kept.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    const std::string text(buffer);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            mantissa += text[i];
    }
    // Digit i of the mantissa has the weight 10^(exponent - i). Keep the digits down to
    // 10^-decimals and round on the first one dropped.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep < 0) {
        kept = "0";
    } else {
        kept = mantissa.substr(0, std::min<std::size_t>(std::size_t(keep), mantissa.size()));
        while (int(kept.size()) < keep)
            kept += '0';
        roundUp = std::size_t(keep) < mantissa.size() && mantissa[std::size_t(keep)] >= '5';
        if (kept.empty())
            kept = "0";
    }
    if (roundUp) {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[std::size_t(i)] == '9')
            kept[std::size_t(i--)] = '0';
        if (i >= 0)
            ++kept[std::size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // kept now holds the value times 10^decimals.
    while (int(kept.size()) <= decimals)
        kept.insert(kept.begin(), '0');
    Digits d;
    d.inteiro = kept.substr(0, kept.size() - std::size_t(decimals));
    d.fracao = kept.substr(kept.size() - std::size_t(decimals));
    const std::size_t first = d.inteiro.find_first_not_of('0');
    d.inteiro = first == std::string::npos ? "0" : d.inteiro.substr(first);
    return d;
}
} // namespace

QString formatFloatGrouped(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::max(decimals, 0);
    const QChar decimal = formatSettings().decimalSeparator;
    const QChar milhar = decimal == u',' ? u'.' : u',';
    const Digits d = roundedDigits(value, decimals);
    QString inteiro = QString::fromStdString(d.inteiro);
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, milhar);
    const bool zero = d.inteiro == "0" && d.fracao.find_first_not_of('0') == std::string::npos;
    QString text = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    text += inteiro;
    if (decimals > 0)
        text += decimal + QString::fromStdString(d.fracao);
    return text;
}

} // namespace platform
