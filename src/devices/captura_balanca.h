#pragma once

#include "devices/parametrizacao_periferico.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class QIODevice;

namespace devices {

// The raw bytes a scale port delivered, as they arrived: each read with its time since the
// capture began. The scale's parameters at capture time travel with the bytes, so that a
// replay elsewhere parses them as the station would have.
struct CapturaBalanca {
    struct Trecho {
        qint64 ms = 0;
        QByteArray bytes;
    };
    QString estacao;
    QDateTime inicio;
    TParametrizacaoPeriferico parametros;
    std::vector<Trecho> trechos;
};

// The capture file: a header of "key=value" lines (the station, the start, the scale
// parameters the parser and the framing read), a blank line, then one line per read: the
// milliseconds, a tab, the bytes in hexadecimal, a tab and the bytes as readable text
// (control characters as <XX>; ignored when reading).
void gravarCaptura(const CapturaBalanca& captura, QIODevice& saida);
// Raises std::runtime_error naming the line that is not a capture's.
CapturaBalanca lerCaptura(QIODevice& entrada);

// The parameters of the scale that a replay reads and `--set` may change, by their names
// in the peripheral record (compared without regard to letter case).
QStringList chavesParametrosBalanca();
QString valorParametroBalanca(const TParametrizacaoPeriferico& p, const QString& chave);
// Raises std::invalid_argument naming an unknown key or a value that is not a number
// where one is needed.
void definirParametroBalanca(TParametrizacaoPeriferico& p, const QString& chave,
                             const QString& valor);

// Bytes as a person reads them in a terminal: printable ASCII as it is, everything else
// as <XX>.
QString textoLegivel(const QByteArray& bytes);

} // namespace devices
