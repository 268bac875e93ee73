/*
 * Narrows a range from both ends and copies what remains; blank-only text gives an empty string.
 */
#include "platform/os/trim.h"

namespace platform {

QString trim(QStringView text) {
    qsizetype inicio = 0;
    qsizetype fim = text.size();
    while (inicio < fim && text[inicio].unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && text[fim - 1].unicode() <= 0x20)
        --fim;
    return text.mid(inicio, fim - inicio).toString();
}

} // namespace platform
